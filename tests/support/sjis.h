// Test helper: the Shift-JIS (code page 932) form of a UTF-8 text, so that
// tests can be written in readable kana.
#ifndef VELMORA2_TESTS_SUPPORT_SJIS_H
#define VELMORA2_TESTS_SUPPORT_SJIS_H

#include <string>

namespace velmora2 {
namespace testing {

// Converts `utf8` with iconv(3) from "UTF-8" to "CP932". A text that cannot
// be converted fails the running test and yields an empty string.
std::string Sjis(const std::string& utf8);

}  // namespace testing
}  // namespace velmora2

#endif

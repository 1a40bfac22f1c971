// The UTF-8 to Shift-JIS (code page 932) conversion behind the test helper
// Sjis, without a test framework, for programs that cannot link one.
#ifndef VELMORA2_TESTS_SUPPORT_CP932_H
#define VELMORA2_TESTS_SUPPORT_CP932_H

#include <string>

namespace velmora2 {
namespace testing {

// Converts `utf8` with iconv(3) from "UTF-8" to "CP932" into `sjis`. False
// when iconv has no such converter or the text cannot be converted whole.
bool Utf8ToCp932(const std::string& utf8, std::string& sjis);

}  // namespace testing
}  // namespace velmora2

#endif

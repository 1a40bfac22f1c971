// Test helper: reads one tag with ReadTag into a fresh SymbolString, so that
// the codes are seen as the number readers append them, before the
// rewriting passes.
#ifndef VELMORA2_TESTS_SUPPORT_TAG_TEXT_H
#define VELMORA2_TESTS_SUPPORT_TAG_TEXT_H

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/sjis.h"
#include "tests/support/symbol_buffer.h"
#include "text/tag_reader.h"

namespace velmora2 {
namespace testing {

struct TagResult {
  int status;
  std::vector<int> codes;
  int consumed;       // -1 when ReadTag did not set it
  std::string bytes;  // the text after reading, with its terminator
};

// `sjis` must start with "<".
inline TagResult ReadTagSjis(const std::string& sjis) {
  std::vector<char> text(sjis.begin(), sjis.end());
  text.push_back('\0');
  SymbolBuffer buffer;
  constexpr std::size_t kUnset = static_cast<std::size_t>(-1);
  std::size_t consumed = kUnset;
  const int status = ReadTag(text.data(), &consumed, buffer.symbols);
  return TagResult{status, buffer.Codes(), consumed == kUnset ? -1 : static_cast<int>(consumed),
                   std::string(text.data(), text.size())};
}

// The same for a tag written in UTF-8 (its kana converted to Shift-JIS).
inline TagResult ReadTagText(const std::string& utf8) { return ReadTagSjis(Sjis(utf8)); }

}  // namespace testing
}  // namespace velmora2

#endif

/*
 * Converts a whole text in a single iconv call, so an incomplete or unmappable character anywhere
 * fails it and leaves `sjis` unchanged.
 */
#include "tests/support/cp932.h"

#include <iconv.h>

#include <cstddef>
#include <vector>

namespace velmora2 {
namespace testing {

bool Utf8ToCp932(const std::string& utf8, std::string& sjis) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  std::vector<char> in(utf8.begin(), utf8.end());
  // A Shift-JIS text is never longer than its UTF-8 form.
  std::vector<char> out(utf8.size() + 1);
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) return false;
  // outLeft counts the unused bytes: a 3-byte kana gets 4 bytes of room, leaves 2 and yields
  // length 2.
  sjis.assign(out.data(), out.size() - outLeft);
  return true;
}

}  // namespace testing
}  // namespace velmora2

#include "tests/support/sjis.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace velmora2 {
namespace testing {

std::string Sjis(const std::string& utf8) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv cannot convert UTF-8 to CP932: " << std::strerror(errno);
    return std::string();
  }
  std::vector<char> in(utf8.begin(), utf8.end());
  // A Shift-JIS text is never longer than its UTF-8 form.
  std::vector<char> out(utf8.size() + 1);
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
    ADD_FAILURE() << "cannot convert \"" << utf8 << "\" to CP932";
    return std::string();
  }
  return std::string(out.data(), out.size() - outLeft);
}

}  // namespace testing
}  // namespace velmora2

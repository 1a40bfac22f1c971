/*
 * Wraps Utf8ToCp932 for GoogleTest; a failed conversion is recorded as a non-fatal failure, so the
 * calling test runs on.
 */
#include "tests/support/sjis.h"

#include <gtest/gtest.h>

#include "tests/support/cp932.h"

namespace velmora2 {
namespace testing {

std::string Sjis(const std::string& utf8) {
  std::string sjis;
  if (!Utf8ToCp932(utf8, sjis)) {
    ADD_FAILURE() << "iconv cannot convert \"" << utf8 << "\" from UTF-8 to CP932";
    return std::string();
  }
  return sjis;
}

}  // namespace testing
}  // namespace velmora2

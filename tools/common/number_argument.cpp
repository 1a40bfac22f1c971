// Whole numbers given on a command line.
#include "tools/common/number_argument.h"

#include <cerrno>
#include <cctype>
#include <cstdlib>

namespace velmora2 {
namespace tools {

// Checks how the text begins, lets strtol convert it, then judges what is left over and the range.
// The caller's value is written only on success.
bool ParseWholeNumber(const std::string& text, long lowest, long highest, long& value, std::string& error) {
  const std::string range = "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
  // strtol would skip leading white space and take "+" and "-" alone as 0.
  const bool digitFirst = !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) != 0 ||
                                            ((text[0] == '-' || text[0] == '+') && text.size() > 1 &&
                                             std::isdigit(static_cast<unsigned char>(text[1])) != 0));
  if (!digitFirst) {
    error = "\"" + text + "\" is not " + range;
    return false;
  }
  // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would make
  // a good number fail.
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0') {
    error = "\"" + text + "\" is not " + range + " (it has \"" + std::string(end) + "\" after the digits)";
    return false;
  }
  // On overflow strtol returns LONG_MAX or LONG_MIN, which a wide enough range would accept;
  // ERANGE tells the two cases apart.
  if (errno == ERANGE || parsed < lowest || parsed > highest) {
    error = "\"" + text + "\" is outside the range: give " + range;
    return false;
  }
  value = parsed;
  return true;
}

}  // namespace tools
}  // namespace velmora2

// Whole numbers given on a command line.
#ifndef VELMORA2_TOOLS_COMMON_NUMBER_ARGUMENT_H_
#define VELMORA2_TOOLS_COMMON_NUMBER_ARGUMENT_H_

#include <string>

namespace velmora2 {
namespace tools {

// Reads `text` as a decimal whole number from `lowest` to `highest`: an
// optional sign and digits, nothing before or after them. A number outside
// the range, one too large for any integer type and trailing characters are
// refused: false, with `error` saying why (for example "\"12x\" is not a
// whole number from 1 to 1024").
bool ParseWholeNumber(const std::string& text, long lowest, long highest, long& value, std::string& error);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_NUMBER_ARGUMENT_H_

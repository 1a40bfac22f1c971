// Byte strings written as lower-case hexadecimal text.
#ifndef VELMORA2_TOOLS_VOICE_HEX_TEXT_H
#define VELMORA2_TOOLS_VOICE_HEX_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora2 {
namespace tools {

// Two lower-case hexadecimal digits per byte.
std::string HexText(const std::uint8_t* bytes, std::size_t count);

// Reads two hexadecimal digits (either case) per byte. False on an odd
// number of digits or a character that is not one.
bool ParseHexText(const std::string& text, std::vector<std::uint8_t>& bytes);

}  // namespace tools
}  // namespace velmora2

#endif

// Reading little-endian fields out of a byte image.
//
// The voice image is read byte by byte, so that its fields need no
// alignment and the code does not depend on the host's byte order.
#ifndef VELMORA2_VOICE_LITTLE_ENDIAN_H
#define VELMORA2_VOICE_LITTLE_ENDIAN_H

#include <cstdint>

namespace velmora2 {

inline std::uint16_t ReadU16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::int16_t ReadS16(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(ReadU16(bytes));
}

inline std::uint32_t ReadU32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(ReadU16(bytes)) |
         (static_cast<std::uint32_t>(ReadU16(bytes + 2)) << 16);
}

}  // namespace velmora2

#endif

// The built-in voice image, embedded byte for byte from voices/default.voice.
#ifndef VELMORA2_DATA_BUILTIN_VOICE_H
#define VELMORA2_DATA_BUILTIN_VOICE_H

#include <cstddef>
#include <cstdint>

namespace velmora2 {

extern const std::uint8_t kBuiltinVoiceImage[];
extern const std::size_t kBuiltinVoiceImageSize;

}  // namespace velmora2

#endif

// Packing the text form of a voice into an image.
#ifndef VELMORA2_TOOLS_VOICE_PACK_H
#define VELMORA2_TOOLS_VOICE_PACK_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/velmora2-voice/voice_text.h"

namespace velmora2 {
namespace tools {

// Lays the chunks end to end in their fixed order, computes every chunk
// size (and, when the text form says "auto", the total size and the balance
// word) and masks the samples. Every field is checked against its range
// and every unit against the tables it refers to; the finished image must
// then load with the library's loader. False with a message naming the
// file, line and field of the first problem; `image` is then unspecified.
bool PackVoice(const VoiceText& text, std::vector<std::uint8_t>& image, std::string& error);

}  // namespace tools
}  // namespace velmora2

#endif

// Unpacking a voice image into its text form.
#ifndef VELMORA2_TOOLS_VOICE_UNPACK_H
#define VELMORA2_TOOLS_VOICE_UNPACK_H

#include "tools/velmora2-voice/loaded_voice.h"
#include "tools/velmora2-voice/voice_text.h"

namespace velmora2 {
namespace tools {

// Writes the text form of an image that loads (`voice.Ok()`): every byte of
// the image lands in a field or in one of the trailing byte strings, so
// that packing the text form gives the image back byte for byte. The
// samples are written unmasked.
void UnpackVoice(const LoadedVoice& voice, VoiceText& text);

// The balance word that makes the 16-bit words of `image` (its first
// `size` / 2 words, with the balance word itself taken as 0) sum to 0.
std::uint16_t BalanceWord(const std::uint8_t* image, std::size_t size);

}  // namespace tools
}  // namespace velmora2

#endif

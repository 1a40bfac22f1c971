// The pitch control: a copy of a voice image whose prosody block speaks
// higher or lower.
#ifndef VELMORA2_FRONTEND_PITCHED_VOICE_H
#define VELMORA2_FRONTEND_PITCHED_VOICE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora2 {
namespace frontend {

// The voice's pitch targets are, in Hz,
//   base - scaled base + (contour value * gain / 64 + scaled base) * level,
// with the level of a phrase (1 = 1024) starting at one of the prosody
// block's start levels and falling by its declination. The copy multiplies
// every target by 2^(semitones / 12): the gain by the factor as far as its
// signed byte holds, the rest of the factor in the start levels (and so in
// every level), the scaled base by what the levels leave, and the base so
// that base - scaled base moves by the factor. Where the levels would carry
// the scaled contour values beyond the 16 bits the pitch stage holds, what
// is left is made up in the base at a middle contour value (50, at level
// 3/4): the voice's usual pitch still moves by the factor while its range
// narrows. The question rise (Hz) is multiplied too, and each field is
// limited to its width. The balance word keeps the sum of the image's words
// what it was, so that a sound image passes the loader's integrity test
// and a damaged one still fails it.
//
// `image` is `size` readable bytes of a voice image. Returns false, copying
// nothing, when the bytes do not hold a header and a prosody chunk within
// `size` (the caller then speaks the image as it is, and the engine reports
// what is wrong with it).
bool PitchedVoice(const std::uint8_t* image, std::size_t size, double semitones, std::vector<std::uint8_t>& copy);

// The byte length of the image as its header gives it (the total size
// field, or the end of the seventh chunk when that is 0 or 1), at most
// `readable`; 0 when the bytes do not start a chain of chunk heads.
std::size_t VoiceImageSize(const std::uint8_t* image, std::size_t readable);

}  // namespace frontend
}  // namespace velmora2

#endif

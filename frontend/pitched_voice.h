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
// with the level of a phrase in 0..1. Multiplying the base, the scaled base
// and the gain by one factor multiplies every target by it. The copy holds
// base and scaled base times 2^(semitones / 12), rounded; the gain is
// multiplied too, and where it does not fit its signed byte, the part that
// is lost is made up at a middle contour value (50, at a middle level of
// 3/4) in the base, so that the voice's usual pitch still moves by the
// factor while its pitch range narrows. The question rise (in Hz) is
// multiplied as well. Each field is limited to its width.
// The header's balance word is recomputed so that the image passes the
// loader's integrity test again.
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

// Plosive bursts: 80-sample waveforms of the voice, added unfiltered to the
// output once per unit that has one.
#ifndef VELMORA2_SYNTH_BURST_H
#define VELMORA2_SYNTH_BURST_H

#include <cstdint>

#include "voice/voice_format.h"

namespace velmora2 {

// Contribution of sample `readIndex` (0 to 79) of a masked burst waveform
// at `gain` (0 to 255, 64 = the stored level): (s x gain) >> 6, an
// arithmetic shift, so negative values round down.
inline std::int32_t BurstSample(const std::uint8_t* waveform, int readIndex, int gain) {
  const std::int32_t s = voice_format::UnmaskedSample(waveform, readIndex);
  return (s * gain) >> 6;
}

}  // namespace velmora2

#endif

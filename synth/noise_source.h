// NoiseSource: the noise excitation, the voice's 1024-sample noise table
// replayed cyclically, one sample per output sample.
#ifndef VELMORA2_SYNTH_NOISE_SOURCE_H
#define VELMORA2_SYNTH_NOISE_SOURCE_H

#include <cstdint>

#include "synth/voice_format.h"

namespace velmora2 {

class NoiseSource {
 public:
  // Starts the table over.
  void Reset() { position_ = 0; }

  // The voice's noise table: 1024 masked little-endian 16-bit samples, at
  // any alignment. Reading starts over at its first sample.
  void SetNoiseTable(const std::uint8_t* table) {
    table_ = table;
    position_ = 0;
  }

  // The next sample of the table, after the last one the first again.
  std::int16_t NextNoiseSample() {
    if (position_ >= voice_format::kNoiseSampleCount) position_ = 0;
    return voice_format::UnmaskedSample(table_, position_++);
  }

 private:
  const std::uint8_t* table_ = nullptr;
  std::uint16_t position_ = 0;  // index of the next sample to read
};

}  // namespace velmora2

#endif

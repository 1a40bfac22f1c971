// NoiseSource: the noise excitation, the voice's 1024-sample noise table
// replayed cyclically, one sample per output sample.
#ifndef VELMORA2_SYNTH_NOISE_SOURCE_H
#define VELMORA2_SYNTH_NOISE_SOURCE_H

#include <cstdint>

#include "voice/voice_format.h"

namespace velmora2 {

class NoiseSource {
 public:
  // The most samples one Run may take.
  static constexpr int kLongestRun = 128;

  // Starts the table over.
  void Reset() { position_ = 0; }

  // The voice's noise table: 1024 masked little-endian 16-bit samples, at
  // any alignment. Reading starts over at its first sample.
  void SetNoiseTable(const std::uint8_t* table) {
    table_ = table;
    position_ = 0;
    for (int i = 0; i < kSamples + kLongestRun; ++i) unmasked_[i] = voice_format::UnmaskedSample(table, i % kSamples);
  }

  // The next sample of the table, after the last one the first again.
  std::int16_t NextNoiseSample() {
    if (position_ >= voice_format::kNoiseSampleCount) position_ = 0;
    return voice_format::UnmaskedSample(table_, position_++);
  }

  // The next `count` samples (1 to kLongestRun), as `count` calls of
  // NextNoiseSample would return them, side by side.
  const std::int16_t* Run(int count) {
    const int start = position_ >= kSamples ? 0 : position_;
    const int end = start + count;
    // Where the calls would leave the position: 1 to 1024.
    position_ = static_cast<std::uint16_t>(end > kSamples ? end - kSamples : end);
    return unmasked_ + start;
  }

 private:
  static constexpr int kSamples = voice_format::kNoiseSampleCount;

  const std::uint8_t* table_ = nullptr;
  std::uint16_t position_ = 0;  // index of the next sample to read
  // The table unmasked, followed by its first kLongestRun samples again, so
  // that a run that wraps around the end still lies side by side.
  std::int16_t unmasked_[kSamples + kLongestRun] = {};
};

}  // namespace velmora2

#endif

#include "synth/pulse_source.h"

#include <algorithm>

namespace velmora2 {

void PulseSource::SetPulseTable(const std::uint8_t* table) {
  table_ = table;
  for (int p = 0; p < voice_format::kPulseSampleCount; ++p) {
    byRemainder_[p % kStep][p / kStep] = voice_format::UnmaskedSample(table, p);
  }
}

// The same steps as NextPulseSample, taken a stretch at a time: between two
// pulse starts no slot changes but by its advance, so each slot adds its
// stretch of the table in one loop that tests nothing, and a slot that is
// idle costs nothing per sample.
void PulseSource::Run(int count, std::int32_t* samples) {
  // The 16-bit phase could wrap within the run only for periods far beyond
  // any voice's; those runs take the plain steps.
  if (phase_ + kStep * count > 0xFFFF) {
    for (int n = 0; n < count; ++n) {
      const std::int32_t value = NextPulseSample();
      if (samples != nullptr) samples[n] = value;
    }
    return;
  }
  if (samples != nullptr) std::fill(samples, samples + count, 0);
  for (int n = 0; n < count;) {
    // The sample at whose end the next pulse starts: the first on which the
    // phase reaches the period.
    const int untilStart = period_ > phase_ ? (period_ - phase_ + kStep - 1) / kStep : 1;
    const int length = std::min(untilStart, count - n);
    for (int k = 0; k < kSlotCount; ++k) {
      if (slotPosition_[k] >= kIdle) continue;
      const int reads = std::min(length, (kIdle - slotPosition_[k] + kStep - 1) / kStep);
      if (samples != nullptr) AddSlot(k, reads, samples + n);
      slotPosition_[k] = static_cast<std::uint16_t>(slotPosition_[k] + kStep * reads);
    }
    phase_ = static_cast<std::uint16_t>(phase_ + kStep * length);
    n += length;
    if (length == untilStart) StartPulse();
  }
}

void PulseSource::AddSlot(int k, int count, std::int32_t* samples) const {
  const int position = slotPosition_[k];
  const std::int16_t* s = &byRemainder_[position % kStep][position / kStep];
  const std::int32_t amplitude = slotAmplitude_[k];
  // At amplitude 1.0, (s x 128) / 32 is exactly 4 s: no division.
  if (amplitude == kUnitAmplitude) {
    for (int n = 0; n < count; ++n) samples[n] += 4 * s[n];
  } else {
    for (int n = 0; n < count; ++n) samples[n] += (s[n] * amplitude) / 32;
  }
}

void PulseSource::Reset() {
  phase_ = 0;
  nextSlot_ = 0;
  pulseCounter_ = 0;
  pulseRatio_ = kUnitAmplitude;
  scaleInterval_ = 4;
  for (std::uint16_t& position : slotPosition_) position = kIdle;
}

std::int16_t PulseSource::NewPulseAmplitude() {
  if (pulseRatio_ == kUnitAmplitude) return static_cast<std::int16_t>(amplitude_);
  if (pulseCounter_ < scaleInterval_ - 1) {
    ++pulseCounter_;
    return static_cast<std::int16_t>(amplitude_);
  }
  // The scaled pulses are the 4th, 9th, 13th, 18th, ... : the interval
  // alternates between 4 and 5.
  pulseCounter_ = 0;
  scaleInterval_ = scaleInterval_ == 4 ? 5 : 4;
  const std::uint32_t scaled = (static_cast<std::uint32_t>(amplitude_) * pulseRatio_) >> 7;
  return static_cast<std::int16_t>(scaled);
}

}  // namespace velmora2

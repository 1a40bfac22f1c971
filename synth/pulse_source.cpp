// PulseSource: the voiced excitation, one pulse per pitch period.
#include "synth/pulse_source.h"

#include <algorithm>

namespace velmora2 {

void PulseSource::SetPulseTable(const std::uint8_t* table) {
  table_ = table;
  for (int p = 0; p < voice_format::kPulseSampleCount; ++p) {
    byRemainder_[p % kStep][p / kStep] = 4 * voice_format::UnmaskedSample(table, p);
  }
}

// The same steps as NextPulseSample, taken a stretch at a time: a slot's
// pulse only advances until it ends or a new pulse takes the slot, so each
// slot adds its stretch of the table in one loop that tests nothing, and a
// slot that is idle costs nothing per sample.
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
  // A slot's whole blocks start where its stretch starts, so they may reach
  // count + kRunBlock - 2: all of that starts at 0, so that what they add
  // there stays a sum of pulse values.
  if (samples != nullptr) std::fill(samples, samples + count + kRunBlock - 1, 0);
  // The sample from which each slot's pulse has yet to be played.
  int from[kSlotCount] = {0, 0, 0, 0};
  for (int n = 0;;) {
    // The sample at whose end the next pulse starts: the first on which the
    // phase reaches the period.
    const int untilStart = period_ > phase_ ? (period_ - phase_ + kStep - 1) / kStep : 1;
    if (n + untilStart > count) {
      phase_ = static_cast<std::uint16_t>(phase_ + kStep * (count - n));
      break;
    }
    n += untilStart;
    phase_ = static_cast<std::uint16_t>(phase_ + kStep * untilStart);
    // The pulse in the slot that the new one takes plays up to here, and
    // not a sample beyond.
    const int k = nextSlot_;
    PlaySlot(k, n - from[k], samples == nullptr ? nullptr : samples + from[k], true);
    from[k] = n;
    StartPulse();
  }
  for (int k = 0; k < kSlotCount; ++k) {
    PlaySlot(k, count - from[k], samples == nullptr ? nullptr : samples + from[k], false);
  }
}

void PulseSource::PlaySlot(int k, int count, std::int32_t* samples, bool exact) {
  const int position = slotPosition_[k];
  if (position >= kIdle || count <= 0) return;
  const int left = (kIdle - position + kStep - 1) / kStep;
  const int reads = std::min(count, left);
  slotPosition_[k] = static_cast<std::uint16_t>(position + kStep * reads);
  if (samples == nullptr) return;
  const std::int32_t* fourTimes = &byRemainder_[position % kStep][position / kStep];
  const std::int32_t amplitude = slotAmplitude_[k];
  // Whole blocks where the values beyond `reads` do no harm: past the end
  // of the pulse (the row's zeros) or past the end of the run. They let the
  // loop run without a remainder.
  if (!exact || reads == left) {
    const int blocks = (reads + kRunBlock - 1) / kRunBlock * kRunBlock;
    // At amplitude 1.0, (s x 128) / 32 is exactly 4 s: no division.
    if (amplitude == kUnitAmplitude) {
      for (int n = 0; n < blocks; n += kRunBlock) {
        for (int m = 0; m < kRunBlock; ++m) samples[n + m] += fourTimes[n + m];
      }
    } else {
      for (int n = 0; n < blocks; n += kRunBlock) {
        for (int m = 0; m < kRunBlock; ++m) samples[n + m] += ((fourTimes[n + m] >> 2) * amplitude) / 32;
      }
    }
    return;
  }
  for (int n = 0; n < reads; ++n) samples[n] += ((fourTimes[n] >> 2) * amplitude) / 32;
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

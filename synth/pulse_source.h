// PulseSource: the voiced excitation. Copies of the voice's pulse waveform
// start once per pitch period and overlap in up to four slots.
//
// Time is counted in eighths of an output sample. The pulse table holds one
// pulse sampled at eight times the output rate (600 positions, 75 output
// samples), so a pulse that starts at table position p (0 to 7) has its
// onset p eighths of a sample late: the remainder of the period picks the
// start position instead of any fractional-delay interpolation.
//
// Amplitudes are Q7 (128 = 1.0). With a pulse ratio other than 128 every
// fourth or fifth pulse, alternating, is scaled by it.
#ifndef VELMORA2_SYNTH_PULSE_SOURCE_H
#define VELMORA2_SYNTH_PULSE_SOURCE_H

#include <cstdint>

#include "voice/voice_format.h"

namespace velmora2 {

class PulseSource {
 public:
  static constexpr int kSlotCount = 4;
  // Table positions a slot advances per output sample.
  static constexpr int kStep = 8;
  // 1.0 in Q7.
  static constexpr std::uint16_t kUnitAmplitude = 128;

  PulseSource() { Reset(); }

  // Phase 0, next slot 0, pulse counter 0, ratio 128, scale interval 4,
  // every slot idle. The period, the amplitude of new pulses and the slot
  // amplitudes stay as they are.
  void Reset();

  // The voice's pulse table: 600 masked little-endian 16-bit samples, at
  // any alignment.
  void SetPulseTable(const std::uint8_t* table);

  // The voice's pulse ratio, Q7.
  void SetRatio(std::uint16_t ratio) { pulseRatio_ = ratio; }

  // The pitch period in eighths of a sample; new pulses get amplitude 1.0.
  void SetPeriod(std::uint16_t period) {
    amplitude_ = kUnitAmplitude;
    period_ = period;
  }

  // The excitation of one output sample: the sum of every sounding slot's
  // sample times its amplitude / 32 (so 4 x sample at amplitude 1.0). A
  // pulse that starts in this call sounds from the next call on.
  std::int32_t NextPulseSample();

  // The block of values that Run adds in one step; Run writes up to
  // kRunBlock - 1 values beyond the count, room the caller's array must
  // have.
  static constexpr int kRunBlock = 8;

  // Advances the source by `count` samples exactly as `count` calls of
  // NextPulseSample would and, unless `samples` is null, writes their values
  // to samples[0 ... count - 1] (and meaningless but bounded ones to
  // samples[count ... count + kRunBlock - 2]). The period is the same for
  // all of them.
  void Run(int count, std::int32_t* samples);

 private:
  // A slot at this position or beyond has played its pulse to the end.
  static constexpr std::uint16_t kIdle = voice_format::kPulseSampleCount;

  // Table positions a pulse reads, at one output sample each.
  static constexpr int kPulseSamples = voice_format::kPulseSampleCount / kStep;

  // Amplitude of the pulse starting now, with the pulse ratio applied to
  // every fourth or fifth one.
  std::int16_t NewPulseAmplitude();
  // Starts a pulse in the next slot at the remainder of the phase.
  void StartPulse();
  // Plays slot k's pulse for `count` samples, or until it ends: adds its
  // values to samples[0 ...] (unless null) and advances its position. With
  // `exact` false, the values from there up to a multiple of kRunBlock
  // samples are added as well.
  void PlaySlot(int k, int count, std::int32_t* samples, bool exact);

  std::uint16_t pulseRatio_ = kUnitAmplitude;  // Q7
  std::uint16_t amplitude_ = kUnitAmplitude;   // Q7, for new pulses
  std::uint16_t period_ = 0;                   // eighths of a sample
  std::uint16_t phase_ = 0;                    // eighths since the last pulse started
  std::uint16_t nextSlot_ = 0;
  std::uint16_t slotPosition_[kSlotCount] = {};
  std::int16_t slotAmplitude_[kSlotCount] = {};  // Q7
  std::uint16_t pulseCounter_ = 0;   // unscaled pulses since the last scaled one
  std::uint16_t scaleInterval_ = 4;  // 4 or 5, alternating
  const std::uint8_t* table_ = nullptr;
  // Four times the table's samples, unmasked and sorted by the position's
  // remainder of 8: position p is byRemainder_[p % 8][p / 8], so the
  // positions that one pulse reads, 8 apart, lie side by side, and a pulse
  // at amplitude 1.0 adds them as they are. Each row ends in kRunBlock
  // zeros: a pulse played past its end adds nothing.
  std::int32_t byRemainder_[kStep][kPulseSamples + kRunBlock] = {};
};

inline std::int32_t PulseSource::NextPulseSample() {
  std::int32_t sum = 0;
  for (int k = 0; k < kSlotCount; ++k) {
    if (slotPosition_[k] < kIdle) {
      const std::int32_t s = voice_format::UnmaskedSample(table_, slotPosition_[k]);
      sum += (s * slotAmplitude_[k]) / 32;
      slotPosition_[k] = static_cast<std::uint16_t>(slotPosition_[k] + kStep);
    }
  }
  phase_ = static_cast<std::uint16_t>(phase_ + kStep);
  if (period_ > phase_) return sum;

  StartPulse();
  return sum;
}

inline void PulseSource::StartPulse() {
  // What is left of the phase beyond the period is where the pulse starts
  // in the table.
  phase_ = static_cast<std::uint16_t>(phase_ - period_);
  slotAmplitude_[nextSlot_] = NewPulseAmplitude();
  slotPosition_[nextSlot_] = phase_;
  nextSlot_ = static_cast<std::uint16_t>((nextSlot_ + 1) % kSlotCount);
}

}  // namespace velmora2

#endif

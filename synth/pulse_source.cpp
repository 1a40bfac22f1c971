#include "synth/pulse_source.h"

namespace velmora2 {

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

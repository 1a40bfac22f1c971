// The synthesis call: sets up the work area, the wave buffer and the voice,
// reads the whole text into symbols and renders it breath group by breath
// group, each followed by its pause.
#ifndef VELMORA2_API_SYNTHESIS_DRIVER_H
#define VELMORA2_API_SYNTHESIS_DRIVER_H

#include <cstdint>

namespace velmora2 {

class UnitList;
class UnitTracks;
class VoiceData;
class WaveBuffer;

class SynthesisDriver {
 public:
  // Zero samples written after the last breath group instead of its pause.
  static constexpr int kFinalPause = 256;

  explicit SynthesisDriver(std::uint8_t* workArea) : workArea_(workArea) {}

  // The call's voice, and the parameter tracks that run on over all its
  // units.
  void SetVoiceData(const VoiceData* voiceData, UnitTracks* tracks) {
    voiceData_ = voiceData;
    tracks_ = tracks;
  }
  // Reads the low 16 bits of `speed` as unsigned, limits them to 50..300 and
  // sets the duration scale to 25600 / speed (in 1/256: 256 is normal).
  void SetSpeed(int speed);
  // -1 means that the last group keeps its own pause.
  void SetFinalPause(int count) { finalPause_ = static_cast<std::int16_t>(count); }

  std::uint16_t DurationScale() const { return durationScale_; }

  // Reads `text` (the call's private, writable copy) and renders every
  // breath group into `waveBuffer`. Returns 0 or the first failure.
  int Run(char* text, WaveBuffer& waveBuffer);

 private:
  // Renders the units of one breath group, each gliding from the period
  // of the unit before it (the first from its own).
  int RenderGroup(const UnitList& units, WaveBuffer& waveBuffer);
  // Appends the silence after a group: its pause scaled by the speed, or
  // the final pause after the last group.
  int AppendPause(std::uint16_t rawPause, bool lastGroup, WaveBuffer& waveBuffer) const;

  std::uint8_t* workArea_;
  std::uint16_t durationScale_ = 256;
  std::int16_t finalPause_ = -1;
  const VoiceData* voiceData_ = nullptr;
  UnitTracks* tracks_ = nullptr;
};

// Scales a raw pause (samples at normal speed) by the duration scale,
// saturating at 65535 samples.
std::uint16_t ScalePause(std::uint16_t rawPause, std::uint16_t durationScale);

// One synthesis call on the private copy of the text; the contract of
// Velmora2_Synthe. `voice` null selects the built-in voice.
std::uint8_t* Synthesize(char* text, int speed, int* size, const std::uint8_t* voice);

}  // namespace velmora2

#endif

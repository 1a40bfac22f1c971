// UnitTracks: the parameter tracks of the unit being rendered.
//
// Before a unit is rendered, BeginUnit turns its breakpoint rows into three
// tracks: the voiced path's gains, the voiced path's spectral sets, and the
// unvoiced path's sets and gain. Each track opens with the value the
// previous unit ended with and closes, at the unit's duration, with the
// value the next unit starts with, so parameters glide across unit
// boundaries. The tracks run on from unit to unit for the whole call; once
// per 40-sample frame the two Interpolate functions evaluate them.
//
// All times are samples from the unit's start at normal speed.
#ifndef VELMORA2_SYNTH_UNIT_TRACKS_H
#define VELMORA2_SYNTH_UNIT_TRACKS_H

#include <cstdint>

#include "voice/voice_format.h"

namespace velmora2 {

class VoiceData;

// Result of a frame's interpolation, as the synthesis filter's configure
// expects it: bit 0 path on, bit 1 a new spectrum in the LSP buffer.
enum FrameFlags : int {
  kPathOffFrame = 0,
  kSameSpectrumFrame = 1,
  kNewSpectrumFrame = 3,
};

class UnitTracks {
 public:
  static constexpr int kVoicedCapacity = voice_format::kMaxVoicedRows + 2;
  static constexpr int kUnvoicedCapacity = voice_format::kMaxUnvoicedRows + 2;
  static constexpr std::uint8_t kNoSet = voice_format::kPathOff;

  struct GainPoint {
    std::uint16_t time;
    std::uint8_t pulseWeight;
    std::uint8_t noiseWeight;
  };
  struct SpectrumPoint {
    std::uint16_t time;
    std::uint8_t set;
  };
  struct UnvoicedPoint {
    std::uint16_t time;
    std::uint8_t set;
    std::uint8_t noiseWeight;
  };

  // Tracks of one silent entry each, and no set held by either filter.
  explicit UnitTracks(const VoiceData& voice);

  // Makes `current` the unit being rendered, with `next` after it (both
  // indexes into the unit table), and rebuilds the three tracks.
  void BeginUnit(int current, int next);
  // Duration of the current unit in samples at normal speed.
  int UnitDuration() const { return current_.duration; }

  // Gains and, when it changed, the spectrum of the voiced path at frame
  // time `t` (0 or more; beyond the unit's duration the path is off). Returns a FrameFlags value; the outputs are written only as
  // the result says (the LSP cosines, Q15, only with kNewSpectrumFrame).
  int InterpolateVoiced(int t, std::int16_t& pulseGain, std::int16_t& noiseGain,
                        std::int16_t lsp[voice_format::kLspCount]);
  // The same for the unvoiced path, whose spectrum is never interpolated.
  int InterpolateUnvoiced(int t, std::int16_t& noiseGain,
                          std::int16_t lsp[voice_format::kLspCount]);
  // The current unit's burst waveform (80 masked samples) with its start
  // time and gain, or null (start and gain 0) when it has none.
  const std::uint8_t* SelectBurst(std::uint16_t& start, std::uint8_t& gain) const;

  // Forgets which sets the two synthesis filters hold.
  void ResetSetCaches();
  int LastVoicedSet() const { return lastVoicedSet_; }
  int LastUnvoicedSet() const { return lastUnvoicedSet_; }

  int VoicedGainLength() const { return gainLength_; }
  int VoicedSpectrumLength() const { return spectrumLength_; }
  int UnvoicedLength() const { return unvoicedLength_; }
  const GainPoint& VoicedGainAt(int i) const { return gain_[i]; }
  const SpectrumPoint& VoicedSpectrumAt(int i) const { return spectrum_[i]; }
  const UnvoicedPoint& UnvoicedAt(int i) const { return unvoiced_[i]; }

 private:
  void OpenTracks();
  void AddVoicedRows();
  void AddUnvoicedRows();
  void CloseTracks();
  void AppendSpectrum(std::uint16_t time, std::uint8_t set);
  // A selector byte of the next unit taken over as a set. The markers mean
  // nothing outside their own unit, and a byte beyond the next unit's own
  // rows need not name a set at all: both switch the path off.
  std::uint8_t CopiedSet(int selector) const;

  const std::uint8_t* Row(int index) const;
  int Selector(int index) const;
  const std::uint8_t* SpectralSet(int set) const;

  const VoiceData& voice_;
  voice_format::UnitFields current_{};
  voice_format::UnitFields next_{};
  GainPoint gain_[kVoicedCapacity];
  SpectrumPoint spectrum_[kVoicedCapacity];
  UnvoicedPoint unvoiced_[kUnvoicedCapacity];
  std::uint8_t gainLength_ = 1;
  std::uint8_t spectrumLength_ = 1;
  std::uint8_t unvoicedLength_ = 1;
  std::uint8_t lastVoicedSet_ = kNoSet;
  std::uint8_t lastUnvoicedSet_ = kNoSet;
};

}  // namespace velmora2

#endif

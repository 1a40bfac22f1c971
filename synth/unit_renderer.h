// UnitRenderer: turns the units of one breath group into samples.
//
// One renderer is made for every breath group, so the pulse and noise
// sources and the two synthesis filters start afresh in every group; they
// then run on without a break from unit to unit. For each unit the
// parameter tracks are rebuilt and evaluated once per 40-sample frame of
// unit time, and every output sample is
//   clamp(voiced((pulse x gP + noise x gN) >> 6) + unvoiced((noise x gU) >> 6)
//         + burst),
// appended to the wave buffer.
#ifndef VELMORA2_SYNTH_UNIT_RENDERER_H
#define VELMORA2_SYNTH_UNIT_RENDERER_H

#include <cstdint>

#include "synth/noise_source.h"
#include "synth/pulse_source.h"
#include "synth/synthesis_filter.h"

namespace velmora2 {

class UnitTracks;
class VoiceData;
class WaveBuffer;
struct UnitListEntry;

class UnitRenderer {
 public:
  // Unit time covered by one frame, in samples at normal speed.
  static constexpr int kFrameTime = 40;

  // Sources and filters reset; no voice yet.
  UnitRenderer();

  // Starts a breath group with `voice` and the call's parameter tracks:
  // the tracks forget the filters' sets, the sources get their tables.
  void Attach(const VoiceData& voice, UnitTracks& tracks);

  // Renders `entry`, followed by `next` (null after the last unit of the
  // group), its pitch gliding from `previousPeriod` to `period` (eighths
  // of a sample). `durationScale` is in 1/256 (256 = normal speed).
  // Returns 0, or the wave buffer's status when a sample cannot be stored.
  int RenderUnit(const UnitListEntry* entry, const UnitListEntry* next, std::uint16_t previousPeriod,
                 std::uint16_t period, std::uint16_t durationScale, WaveBuffer& waveBuffer);

 private:
  // The gains of one frame: the voiced path's pulse and noise gains and the
  // unvoiced path's noise gain.
  struct FrameGains {
    std::int16_t pulse;
    std::int16_t noise;
    std::int16_t unvoiced;
  };
  // The unit's burst: its waveform (null for none), the output sample it
  // starts at and its gain.
  struct Burst {
    const std::uint8_t* waveform;
    int start;
    int gain;
  };

  // The two filters in frame form for the frames of one unit, and the
  // samples each has filtered; handed back to the filters after the unit.
  struct UnitFilters {
    FrameFilter voiced;
    FrameFilter unvoiced;
    int voicedSamples;
    int unvoicedSamples;
  };

  // Renders the `count` samples of a frame from sample `first` of the unit
  // into out[2 * first ...].
  void RenderFrame(int first, int count, const FrameGains& gains, const Burst& burst, UnitFilters& filters,
                   std::uint8_t* out);
  // The same for at most NoiseSource::kLongestRun samples.
  void RenderRun(int first, int count, const FrameGains& gains, const Burst& burst, UnitFilters& filters,
                 std::uint8_t* out);
  template <bool kVoiced, bool kUnvoiced, bool kBurst>
  void RenderSamples(int first, int count, const FrameGains& gains, const Burst& burst, UnitFilters& filters,
                     std::uint8_t* out);

  PulseSource pulse_;
  NoiseSource noise_;
  SynthesisFilter voicedFilter_;
  SynthesisFilter unvoicedFilter_;
  UnitTracks* tracks_ = nullptr;
};

}  // namespace velmora2

#endif

// UnitRenderer: the units of one breath group turned into samples.
#include "synth/unit_renderer.h"

#include <algorithm>

#include "synth/wave_buffer.h"
#include "prosody/unit_list.h"
#include "synth/burst.h"
#include "synth/unit_tracks.h"
#include "voice/voice_data.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

constexpr int kFinalLengtheningFlag = 0x8000;

// 32-bit products and sums that wrap like the hardware's instead of
// overflowing.
std::int32_t Multiply(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
std::int32_t Add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Written with min and max, which compile to conditional moves: a branch
// here would be mispredicted whenever the sound clips.
std::int16_t Clamp16(std::int32_t y) { return static_cast<std::int16_t>(std::min(std::max(y, -32768), 32767)); }

}  // namespace

UnitRenderer::UnitRenderer() {
  pulse_.Reset();
  noise_.Reset();
  voicedFilter_.Reset();
  unvoicedFilter_.Reset();
}

void UnitRenderer::Attach(const VoiceData& voice, UnitTracks& tracks) {
  tracks_ = &tracks;
  tracks.ResetSetCaches();
  pulse_.SetPulseTable(voice.PulseTable());
  noise_.SetNoiseTable(voice.NoiseTable());
  pulse_.SetRatio(static_cast<std::uint16_t>(voice.PulseRatio()));
}

int UnitRenderer::RenderUnit(const UnitListEntry* entry, const UnitListEntry* next,
                             std::uint16_t previousPeriod, std::uint16_t period,
                             std::uint16_t durationScale, WaveBuffer& waveBuffer) {
  UnitTracks& tracks = *tracks_;
  tracks.BeginUnit(UnitIndexOf(entry), UnitIndexOf(next));
  std::uint16_t burstStart = 0;
  std::uint8_t burstGain = 0;
  const std::uint8_t* burst = tracks.SelectBurst(burstStart, burstGain);

  // The last units of a group are played half as long again.
  int scale = durationScale;
  if (entry != nullptr && FlagsOf(*entry) == kFinalLengtheningFlag) scale = 3 * scale / 2;
  const int duration = tracks.UnitDuration();
  const int samplesPerFrame = (scale * kFrameTime) >> 8;
  // Output sample counts of a unit reach (65535 x 768) >> 8 = 196605 for a
  // caller's longest unit at the slowest speed, lengthened: more than 16
  // bits hold, so they and the frame time are counted in int.
  const int total = (duration * scale) >> 8;
  int burstOutputStart = 0;
  if (burst != nullptr) burstOutputStart = (burstStart * scale) >> 8;

  const int periodStep = period - previousPeriod;
  FrameGains gains{0, 0, 0};
  std::int16_t lsp[voice_format::kLspCount];
  const Burst sounding{burst, burstOutputStart, burstGain};
  // Room for the whole unit first: the samples are then stored straight
  // into the block, with one capacity check per unit instead of per sample.
  const int status = waveBuffer.Reserve(total);
  if (status != VELMORA2_OK) return status;
  std::uint8_t* out = waveBuffer.End();
  // The filters stay in frame form for the whole unit: their histories are
  // reordered once a unit, not once a frame.
  UnitFilters filters{FrameFilter(voicedFilter_), FrameFilter(unvoicedFilter_), 0, 0};
  for (int t = 0, n = 0;; t += kFrameTime) {
    // The period glides linearly across the unit, one step per frame. A
    // unit of duration 0 renders nothing, and keeps the previous period.
    const int glide = duration == 0 ? 0 : t * periodStep / duration;
    pulse_.SetPeriod(static_cast<std::uint16_t>(previousPeriod + glide));
    const int voicedFlags = tracks.InterpolateVoiced(t, gains.pulse, gains.noise, lsp);
    voicedFilter_.Configure(voicedFlags, lsp);
    if ((voicedFlags & SynthesisFilter::kNewSpectrum) != 0) filters.voiced.LoadCoefficients(voicedFilter_);
    const int unvoicedFlags = tracks.InterpolateUnvoiced(t, gains.unvoiced, lsp);
    unvoicedFilter_.Configure(unvoicedFlags, lsp);
    if ((unvoicedFlags & SynthesisFilter::kNewSpectrum) != 0) filters.unvoiced.LoadCoefficients(unvoicedFilter_);

    const int count = total - n < samplesPerFrame ? total - n : samplesPerFrame;
    if (count <= 0) break;
    RenderFrame(n, count, gains, sounding, filters, out);
    n += count;
    if (n >= total) break;
  }
  filters.voiced.HandBack(voicedFilter_, filters.voicedSamples);
  filters.unvoiced.HandBack(unvoicedFilter_, filters.unvoicedSamples);
  waveBuffer.Commit(total);
  return VELMORA2_OK;
}

void UnitRenderer::RenderFrame(int first, int count, const FrameGains& gains, const Burst& burst,
                               UnitFilters& filters, std::uint8_t* out) {
  // A frame of a slow unit can be longer than one run of the sources; the
  // frame's values are the same for all its samples, so it is rendered as
  // several runs.
  for (int done = 0; done < count;) {
    const int run = std::min(count - done, NoiseSource::kLongestRun);
    RenderRun(first + done, run, gains, burst, filters, out);
    done += run;
  }
}

// One variant of the sample loop for each combination of paths that are on
// and of a burst sounding in the frame, so that no sample does the work of
// a path that is off or tests for a burst that cannot sound.
void UnitRenderer::RenderRun(int first, int count, const FrameGains& gains, const Burst& burst,
                             UnitFilters& filters, std::uint8_t* out) {
  const bool burstInFrame = burst.waveform != nullptr && burst.start < first + count &&
                            burst.start + voice_format::kBurstSampleCount > first;
  const int variant = (voicedFilter_.Enabled() ? 1 : 0) | (unvoicedFilter_.Enabled() ? 2 : 0) |
                      (burstInFrame ? 4 : 0);
  switch (variant) {
    case 0: return RenderSamples<false, false, false>(first, count, gains, burst, filters, out);
    case 1: return RenderSamples<true, false, false>(first, count, gains, burst, filters, out);
    case 2: return RenderSamples<false, true, false>(first, count, gains, burst, filters, out);
    case 3: return RenderSamples<true, true, false>(first, count, gains, burst, filters, out);
    case 4: return RenderSamples<false, false, true>(first, count, gains, burst, filters, out);
    case 5: return RenderSamples<true, false, true>(first, count, gains, burst, filters, out);
    case 6: return RenderSamples<false, true, true>(first, count, gains, burst, filters, out);
    default: return RenderSamples<true, true, true>(first, count, gains, burst, filters, out);
  }
}

template <bool kVoiced, bool kUnvoiced, bool kBurst>
void UnitRenderer::RenderSamples(int first, int count, const FrameGains& gains, const Burst& burst,
                                 UnitFilters& filters, std::uint8_t* out) {
  // The sources make their samples for the whole run first (the pulses
  // only where the voiced path uses them); they advance either way.
  std::int32_t pulses[NoiseSource::kLongestRun + PulseSource::kRunBlock];
  pulse_.Run(count, kVoiced ? pulses : nullptr);
  const std::int16_t* noise = noise_.Run(count);
  // The filters in locals that the stores into the block cannot alias.
  FrameFilter voiced = filters.voiced;
  FrameFilter unvoiced = filters.unvoiced;
  const std::int32_t pulseGain = gains.pulse;
  const std::int32_t noiseGain = gains.noise;
  const std::int32_t unvoicedGain = gains.unvoiced;
  for (int i = 0; i < count; ++i) {
    const std::int32_t z = noise[i];
    std::int32_t y = 0;
    if (kVoiced) y = voiced.Filter(Add(Multiply(pulses[i], pulseGain), Multiply(z, noiseGain)) >> 6);
    if (kUnvoiced) y += unvoiced.Filter(Multiply(z, unvoicedGain) >> 6);
    if (kBurst) {
      const int index = first + i - burst.start;
      if (index >= 0 && index < voice_format::kBurstSampleCount) y += BurstSample(burst.waveform, index, burst.gain);
    }
    WaveBuffer::StoreSample(out + 2 * (first + i), Clamp16(y));
  }
  if (kVoiced) {
    filters.voiced = voiced;
    filters.voicedSamples += count;
  }
  if (kUnvoiced) {
    filters.unvoiced = unvoiced;
    filters.unvoicedSamples += count;
  }
}

}  // namespace velmora2

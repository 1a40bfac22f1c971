#include "synth/unit_renderer.h"

#include "api/wave_buffer.h"
#include "prosody/unit_list.h"
#include "synth/burst.h"
#include "synth/unit_tracks.h"
#include "synth/voice_data.h"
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

std::int16_t Clamp16(std::int32_t y) {
  if (y > 32767) return 32767;
  if (y < -32768) return -32768;
  return static_cast<std::int16_t>(y);
}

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
  for (int t = 0, n = 0;; t += kFrameTime) {
    // The period glides linearly across the unit, one step per frame. A
    // unit of duration 0 renders nothing, and keeps the previous period.
    const int glide = duration == 0 ? 0 : t * periodStep / duration;
    pulse_.SetPeriod(static_cast<std::uint16_t>(previousPeriod + glide));
    voicedFilter_.Configure(tracks.InterpolateVoiced(t, gains.pulse, gains.noise, lsp), lsp);
    unvoicedFilter_.Configure(tracks.InterpolateUnvoiced(t, gains.unvoiced, lsp), lsp);

    const int count = total - n < samplesPerFrame ? total - n : samplesPerFrame;
    if (count <= 0) break;
    RenderFrame(n, count, gains, sounding, out);
    n += count;
    if (n >= total) break;
  }
  waveBuffer.Commit(total);
  return VELMORA2_OK;
}

// One variant of the sample loop for each combination of paths that are on
// and of a burst sounding in the frame, so that no sample does the work of
// a path that is off or tests for a burst that cannot sound.
void UnitRenderer::RenderFrame(int first, int count, const FrameGains& gains, const Burst& burst,
                               std::uint8_t* out) {
  const bool burstInFrame = burst.waveform != nullptr && burst.start < first + count &&
                            burst.start + voice_format::kBurstSampleCount > first;
  const int variant = (voicedFilter_.Enabled() ? 1 : 0) | (unvoicedFilter_.Enabled() ? 2 : 0) |
                      (burstInFrame ? 4 : 0);
  switch (variant) {
    case 0: return RenderSamples<false, false, false>(first, count, gains, burst, out);
    case 1: return RenderSamples<true, false, false>(first, count, gains, burst, out);
    case 2: return RenderSamples<false, true, false>(first, count, gains, burst, out);
    case 3: return RenderSamples<true, true, false>(first, count, gains, burst, out);
    case 4: return RenderSamples<false, false, true>(first, count, gains, burst, out);
    case 5: return RenderSamples<true, false, true>(first, count, gains, burst, out);
    case 6: return RenderSamples<false, true, true>(first, count, gains, burst, out);
    default: return RenderSamples<true, true, true>(first, count, gains, burst, out);
  }
}

template <bool kVoiced, bool kUnvoiced, bool kBurst>
void UnitRenderer::RenderSamples(int first, int count, const FrameGains& gains, const Burst& burst,
                                 std::uint8_t* out) {
  // The loop works on local copies of the sources and filters: the byte
  // stores into the block could otherwise alias their fields, and every
  // sample would reload them.
  PulseSource pulse = pulse_;
  NoiseSource noise = noise_;
  SynthesisFilter voiced = voicedFilter_;
  SynthesisFilter unvoiced = unvoicedFilter_;
  const std::int32_t pulseGain = gains.pulse;
  const std::int32_t noiseGain = gains.noise;
  const std::int32_t unvoicedGain = gains.unvoiced;
  for (int n = first; n < first + count; ++n) {
    // Both sources advance every sample, whether their paths are on or off.
    const std::int32_t p = pulse.NextPulseSample();
    const std::int32_t z = noise.NextNoiseSample();
    std::int32_t y = 0;
    if (kVoiced) y = voiced.Filter(Add(Multiply(p, pulseGain), Multiply(z, noiseGain)) >> 6);
    if (kUnvoiced) y += unvoiced.Filter(Multiply(z, unvoicedGain) >> 6);
    if (kBurst) {
      const int index = n - burst.start;
      if (index >= 0 && index < voice_format::kBurstSampleCount) y += BurstSample(burst.waveform, index, burst.gain);
    }
    WaveBuffer::StoreSample(out + 2 * n, Clamp16(y));
  }
  pulse_ = pulse;
  noise_ = noise;
  if (kVoiced) voicedFilter_ = voiced;
  if (kUnvoiced) unvoicedFilter_ = unvoiced;
}

}  // namespace velmora2

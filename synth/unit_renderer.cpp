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
constexpr int kNoBurst = voice_format::kBurstSampleCount;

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
  std::int16_t pulseGain = 0;
  std::int16_t noiseGain = 0;
  std::int16_t unvoicedGain = 0;
  std::int16_t lsp[voice_format::kLspCount];
  int burstIndex = kNoBurst;
  int n = 0;
  for (int t = 0;; t += kFrameTime) {
    // The period glides linearly across the unit, one step per frame. A
    // unit of duration 0 renders nothing, and keeps the previous period.
    const int glide = duration == 0 ? 0 : t * periodStep / duration;
    pulse_.SetPeriod(static_cast<std::uint16_t>(previousPeriod + glide));
    voicedFilter_.Configure(tracks.InterpolateVoiced(t, pulseGain, noiseGain, lsp), lsp);
    unvoicedFilter_.Configure(tracks.InterpolateUnvoiced(t, unvoicedGain, lsp), lsp);

    for (int i = 0; i < samplesPerFrame; ++i) {
      if (n >= total) return VELMORA2_OK;
      const std::int32_t pulse = pulse_.NextPulseSample();
      const std::int32_t noise = noise_.NextNoiseSample();
      std::int32_t y = voicedFilter_.FilterSample(Add(Multiply(pulse, pulseGain), Multiply(noise, noiseGain)) >> 6);
      y += unvoicedFilter_.FilterSample(Multiply(noise, unvoicedGain) >> 6);
      if (burst != nullptr && burstOutputStart == n) burstIndex = 0;
      if (burstIndex < kNoBurst) y += BurstSample(burst, burstIndex++, burstGain);
      const int status = waveBuffer.AppendSample(Clamp16(y));
      if (status != VELMORA2_OK) return status;
      ++n;
    }
    if (n >= total) return VELMORA2_OK;
  }
}

}  // namespace velmora2

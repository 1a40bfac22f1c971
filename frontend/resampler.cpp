// Resampling the engine's samples with libsoxr.
#include "frontend/resampler.h"

#include <cmath>

#include "frontend/sample_gain.h"
#include "include/velmora2_frontend.h"
#include "include/velmora2_speech.h"

#ifdef VELMORA2_HAVE_SOXR
#include <soxr.h>
#endif

namespace velmora2 {
namespace frontend {

// Brings the engine's samples to an offered output rate. Resample copies them at the engine's own
// rate, refuses what CanResampleTo denies, and otherwise makes one libsoxr pass whose length comes
// from OffsetAtRate.
bool IsOfferedRate(int rate) {
  switch (rate) {
    case kEngineRate:
    case 16000:
    case 22050:
    case 44100:
    case 48000:
      return true;
    default:
      return false;
  }
}

bool CanResampleTo(int rate) {
#ifdef VELMORA2_HAVE_SOXR
  return IsOfferedRate(rate);
#else
  return rate == kEngineRate;
#endif
}

// Rounds to the nearest sample: offset 100 at 22050 is 275.625, so 276.
std::size_t OffsetAtRate(std::size_t offset, int rate) {
  return static_cast<std::size_t>(std::llround(static_cast<double>(offset) * rate / kEngineRate));
}

int Resample(const std::vector<std::int16_t>& samples, int rate, std::vector<std::int16_t>& out, std::size_t& clipped) {
  if (rate == kEngineRate) {
    out = samples;
    return VELMORA2_FRONTEND_OK;
  }
  if (!CanResampleTo(rate)) return VELMORA2_FRONTEND_BAD_CONTROL;
#ifdef VELMORA2_HAVE_SOXR
  const std::size_t count = OffsetAtRate(samples.size(), rate);
  // Float output keeps peaks beyond full scale, so that Clipped can still limit and count them.
  std::vector<float> resampled(count);
  const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  // One thread: the caller's.
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  std::size_t done = 0;
  const soxr_error_t error = soxr_oneshot(kEngineRate, rate, 1, samples.data(), samples.size(), nullptr,
                                          resampled.data(), count, &done, &io, &quality, &runtime);
  if (error != nullptr) return VELMORA2_FRONTEND_OUT_OF_MEMORY;
  out.resize(count);
  // libsoxr's float full scale is 1.0, hence the 32768. Where it delivered fewer than count
  // samples, the rest is silence and the length still holds.
  for (std::size_t i = 0; i < count; ++i) out[i] = Clipped(i < done ? resampled[i] * 32768.0 : 0.0, clipped);
#else
  (void)clipped;
#endif
  return VELMORA2_FRONTEND_OK;
}

}  // namespace frontend
}  // namespace velmora2

// The output sample rate: the engine's 8000 Hz samples resampled with
// libsoxr.
#ifndef VELMORA2_FRONTEND_RESAMPLER_H
#define VELMORA2_FRONTEND_RESAMPLER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora2 {
namespace frontend {

// The engine's own rate.
constexpr int kEngineRate = 8000;

// True for the rates the speech calls offer: 8000, 16000, 22050, 44100 and
// 48000.
bool IsOfferedRate(int rate);

// True when this build can resample to `rate` (always for 8000).
bool CanResampleTo(int rate);

// Resamples `samples` from 8000 Hz to `rate` at libsoxr's high quality
// (linear phase, passband to 91% of 4 kHz). The result has
// round(count * rate / 8000) samples; those beyond 16 bits are limited and
// counted in `clipped`. For 8000 the samples are copied unchanged. Returns 0,
// VELMORA2_FRONTEND_OUT_OF_MEMORY when libsoxr fails, or
// VELMORA2_FRONTEND_BAD_CONTROL when the build cannot make `rate`.
int Resample(const std::vector<std::int16_t>& samples, int rate, std::vector<std::int16_t>& out, std::size_t& clipped);

// A sample offset at 8000 Hz as an offset at `rate`.
std::size_t OffsetAtRate(std::size_t offset, int rate);

}  // namespace frontend
}  // namespace velmora2

#endif

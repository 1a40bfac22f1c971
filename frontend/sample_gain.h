// The volume control: a gain on 16-bit samples.
#ifndef VELMORA2_FRONTEND_SAMPLE_GAIN_H
#define VELMORA2_FRONTEND_SAMPLE_GAIN_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora2 {
namespace frontend {

// Multiplies the samples from `begin` on by `gain` (1 leaves them as they
// are), rounding to the nearest, and limits those beyond 16 bits to -32768
// or 32767. Returns how many were limited.
std::size_t ApplyGain(std::vector<std::int16_t>& samples, std::size_t begin, double gain);

// Limits one value to 16 bits, counting it in `clipped` when it had to be.
std::int16_t Clipped(double value, std::size_t& clipped);

}  // namespace frontend
}  // namespace velmora2

#endif

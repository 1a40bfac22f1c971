// The volume control.
#include "frontend/sample_gain.h"

#include <cmath>

namespace velmora2 {
namespace frontend {

// Scales 16-bit samples in place: ApplyGain sends each product through Clipped, which rounds it,
// holds it to the 16-bit range and counts it if it had to be limited.
std::int16_t Clipped(double value, std::size_t& clipped) {
  // Rounding comes before the range tests, so 32767.4 becomes 32767 and is not counted.
  const double rounded = std::round(value);
  if (rounded > 32767.0) {
    ++clipped;
    return 32767;
  }
  if (rounded < -32768.0) {
    ++clipped;
    return -32768;
  }
  return static_cast<std::int16_t>(rounded);
}

std::size_t ApplyGain(std::vector<std::int16_t>& samples, std::size_t begin, double gain) {
  std::size_t clipped = 0;
  if (gain == 1.0) return 0;
  for (std::size_t i = begin; i < samples.size(); ++i) samples[i] = Clipped(samples[i] * gain, clipped);
  return clipped;
}

}  // namespace frontend
}  // namespace velmora2

// A RIFF/WAVE image of 16-bit mono samples.
#ifndef VELMORA2_FRONTEND_WAV_IMAGE_H
#define VELMORA2_FRONTEND_WAV_IMAGE_H

#include <cstdint>
#include <cstddef>
#include <vector>

namespace velmora2 {
namespace frontend {

// The 44-byte header the engine writes (linear PCM, one channel, 16 bits),
// with `rate` samples per second, followed by the samples little-endian.
std::vector<std::uint8_t> WavImage(const std::vector<std::int16_t>& samples, int rate);

// The samples of an image that the engine returned: its bytes from 44 on.
std::vector<std::int16_t> WavSamples(const std::uint8_t* image, std::size_t size);

}  // namespace frontend
}  // namespace velmora2

#endif

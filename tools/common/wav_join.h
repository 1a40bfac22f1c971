// One WAV image out of several of the library's, one after the other: what
// a text that the front end cuts into several lines sounds like.
#ifndef VELMORA2_TOOLS_COMMON_WAV_JOIN_H_
#define VELMORA2_TOOLS_COMMON_WAV_JOIN_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora2 {
namespace tools {

// `images` are complete images of the library (a 44-byte header, then the
// samples), all 8000 Hz 16-bit mono. The result has their samples in order
// under one header, with `pauseSamples` zero samples between two images; a
// single image is returned as it is.
std::vector<std::uint8_t> JoinWavImages(const std::vector<std::vector<std::uint8_t>>& images,
                                        std::size_t pauseSamples);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_WAV_JOIN_H_

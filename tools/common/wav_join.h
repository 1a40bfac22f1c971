// One WAV image out of several of the library's, one after the other: what
// a text that the front end cuts into several lines sounds like.
#ifndef VELMORA2_TOOLS_COMMON_WAV_JOIN_H_
#define VELMORA2_TOOLS_COMMON_WAV_JOIN_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora2 {
namespace tools {

// `images` are complete images of the library (a 44-byte header, then the
// samples), all 8000 Hz 16-bit mono. The result has their samples in order
// under one header, with `pauseSamples` zero samples between two images; a
// single image is returned as it is. False with `error`, and nothing
// joined, when the result would be larger than a WAV header can describe
// (4 GiB).
bool JoinWavImages(const std::vector<std::vector<std::uint8_t>>& images, std::size_t pauseSamples,
                   std::vector<std::uint8_t>& joined, std::string& error);

// The same for callers whose images cannot add up to 4 GiB (the service's
// bounded requests): the joined image, or no bytes when it would be too
// large.
std::vector<std::uint8_t> JoinWavImages(const std::vector<std::vector<std::uint8_t>>& images,
                                        std::size_t pauseSamples);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_WAV_JOIN_H_

// One WAV image out of several of the library's, one after the other: what
// a text that the front end cuts into several lines sounds like.
#ifndef VELMORA2_TOOLS_SERVER_WAV_JOIN_H_
#define VELMORA2_TOOLS_SERVER_WAV_JOIN_H_

#include <string>
#include <vector>

namespace velmora2 {
namespace server {

// `images` are complete images of the library (a 44-byte header, then the
// samples), all 8000 Hz 16-bit mono. The result has their samples in order
// under one header; a single image is returned as it is.
std::string JoinWavImages(const std::vector<std::string>& images);

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_WAV_JOIN_H_

// Reading a voice image file so that the library's loader can be handed it.
#ifndef VELMORA2_TOOLS_COMMON_VOICE_FILE_H_
#define VELMORA2_TOOLS_COMMON_VOICE_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "synth/voice_format.h"

namespace velmora2 {
namespace tools {

// The loader takes an image by its first byte only. It walks seven chunks of
// at most 32767 bytes each (and sums at most 65535 header bytes), so it never
// reads past this many bytes, whatever a file declares.
constexpr std::size_t kLoaderReach =
    static_cast<std::size_t>(voice_format::kChunkCount) * voice_format::kMaxChunkSize;

// Reads the whole file; false with a message on failure.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

// The file's bytes followed by zeros up to kLoaderReach: a buffer that the
// loader may read anywhere it looks, so a short or lying file cannot make it
// read outside the buffer.
std::vector<std::uint8_t> PaddedForLoader(const std::vector<std::uint8_t>& file);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_VOICE_FILE_H_

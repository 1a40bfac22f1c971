// Reading a voice image file so that the library's loader can be handed it.
#ifndef VELMORA2_TOOLS_COMMON_VOICE_FILE_H_
#define VELMORA2_TOOLS_COMMON_VOICE_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "voice/voice_format.h"

namespace velmora2 {
namespace tools {

// The loader takes an image by its first byte only. It walks seven chunks of
// at most 32767 bytes each (and sums at most 65535 header bytes), so it never
// reads past this many bytes, whatever a file declares; no image that it
// accepts is larger.
constexpr std::size_t kLoaderReach =
    static_cast<std::size_t>(voice_format::kChunkCount) * voice_format::kMaxChunkSize;

// Reads the voice image file at `path`. Refuses, with a message in `error`:
// a file that cannot be opened, one that is not a regular file (a directory,
// a FIFO, a device such as /dev/zero: nothing is read from it), one larger
// than kLoaderReach (no voice image is that large), and one whose header
// declares an image longer than the file ("the file is shorter than the
// image it declares"). Whether the image itself is valid is the loader's
// question.
bool ReadVoiceFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

// The length of the image that `bytes` declares: the header's total size
// when it is 2 or more, else the end of the seventh chunk as the chunk heads
// chain them. 0 when the bytes do not start with a header chunk head or a chunk
// head holds a size the loader refuses anyway (then the loader's status
// says what is wrong). kLoaderReach + 1 when the file ends inside the chain
// of chunk heads, so that the image is certainly longer than the file.
std::size_t DeclaredImageSize(const std::vector<std::uint8_t>& bytes);

// The file's bytes followed by zeros up to kLoaderReach: a buffer that the
// loader may read anywhere it looks, so a short or lying file cannot make it
// read outside the buffer.
std::vector<std::uint8_t> PaddedForLoader(const std::vector<std::uint8_t>& file);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_VOICE_FILE_H_

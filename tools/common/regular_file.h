// Reading a whole file that must be a plain file of bounded size (a voice
// image, a user dictionary, a voice's JSON text), without blocking on a FIFO
// or reading a device such as /dev/zero without end.
#ifndef VELMORA2_TOOLS_COMMON_REGULAR_FILE_H_
#define VELMORA2_TOOLS_COMMON_REGULAR_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora2 {
namespace tools {

// Reads at most `limit` + 1 bytes of the file at `path` into `bytes`, so
// that the caller sees whether the file is larger than `limit`. The file is
// looked at before it is opened: anything but a regular file is refused
// ("cannot read PATH: not a regular file (KIND is read from a plain file)")
// and nothing is read from it. False with `error` otherwise too when the
// file cannot be opened or read.
bool ReadRegularFile(const std::string& path, std::size_t limit, const std::string& kind,
                     std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_REGULAR_FILE_H_

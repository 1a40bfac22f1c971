// Writing a WAV image to a file or to standard output.
#ifndef VELMORA2_TOOLS_SAY_WAV_FILE_H_
#define VELMORA2_TOOLS_SAY_WAV_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace velmora2 {
namespace tools {

// Writes `wav` to `path` whole or not at all (tools/common/output_file.h),
// or to standard output when `path` is "-". False with `error` when it
// cannot be written completely.
bool WriteWavFile(const std::string& path, const std::vector<std::uint8_t>& wav, std::string& error);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SAY_WAV_FILE_H_

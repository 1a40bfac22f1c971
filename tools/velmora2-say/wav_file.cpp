// Writing a WAV image to a file or to standard output.
#include "tools/velmora2-say/wav_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/common/binary_stream.h"
#include "tools/common/output_file.h"

namespace velmora2 {
namespace tools {

bool WriteWavFile(const std::string& path, const std::vector<std::uint8_t>& wav, std::string& error) {
  if (path != "-") return WriteFileWhole(path, wav.data(), wav.size(), error);
  SetBinary(stdout);
  const bool written = std::fwrite(wav.data(), 1, wav.size(), stdout) == wav.size();
  const int writeError = errno;
  if (!written || std::fflush(stdout) != 0) {
    error = std::string("cannot write standard output: ") + std::strerror(written ? errno : writeError);
    return false;
  }
  return true;
}

}  // namespace tools
}  // namespace velmora2

/*
 * Writes the whole image in one call and reports success only once the buffered bytes have been
 * handed to the system.
 */
#include "tools/velmora2-say/wav_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/common/utf8_file.h"
#include "tools/velmora2-say/binary_stream.h"

namespace velmora2 {
namespace tools {

bool WriteWavFile(const std::string& path, const std::vector<std::uint8_t>& wav, std::string& error) {
  const bool standardOutput = path == "-";
  const std::string name = standardOutput ? std::string("standard output") : path;
  std::FILE* file = standardOutput ? stdout : OpenFile(path, "wb");
  if (file == nullptr) {
    error = "cannot write " + name + ": " + std::strerror(errno);
    return false;
  }
  // In text mode Windows would put a carriage return before each 0A byte of the samples.
  if (standardOutput) SetBinary(file);
  const bool written = std::fwrite(wav.data(), 1, wav.size(), file) == wav.size();
  // Saved now because the flush or close below may change errno.
  const int writeError = errno;
  // A full disk may show only here, when buffered data goes out. Standard output is flushed but
  // left open for the process.
  const bool closed = standardOutput ? std::fflush(file) == 0 : std::fclose(file) == 0;
  if (!written || !closed) {
    error = "cannot write " + name + ": " + std::strerror(written ? errno : writeError);
    return false;
  }
  return true;
}

}  // namespace tools
}  // namespace velmora2

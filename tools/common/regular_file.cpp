// Reading a whole plain file of bounded size.
#include "tools/common/regular_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/common/utf8_file.h"

namespace velmora2 {
namespace tools {

// Refuses anything but a regular file before opening it, then makes one bounded read and cuts the
// buffer to what arrived. Comparing the resulting size with the limit is left to the caller.
bool ReadRegularFile(const std::string& path, std::size_t limit, const std::string& kind,
                     std::vector<std::uint8_t>& bytes, std::string& error) {
  bool regular = false;
  if (!LookAtFile(path, regular)) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!regular) {
    error = "cannot read " + path + ": not a regular file (" + kind + " is read from a plain file)";
    return false;
  }
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  // The one extra byte reveals an oversized file: with a limit of 10, a file of 15 bytes yields
  // 11.
  bytes.assign(limit + 1, 0);
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  // Taken before fclose, which may change errno.
  const int readError = std::ferror(file) != 0 ? errno : 0;
  std::fclose(file);
  if (readError != 0) {
    error = "cannot read " + path + ": " + std::strerror(readError);
    return false;
  }
  bytes.resize(got);
  return true;
}

}  // namespace tools
}  // namespace velmora2

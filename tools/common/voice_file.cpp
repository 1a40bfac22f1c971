#include "tools/common/voice_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmora2 {
namespace tools {

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  bytes.clear();
  std::uint8_t chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  const int readError = std::ferror(file) != 0 ? errno : 0;
  std::fclose(file);
  if (readError != 0) {
    error = "cannot read " + path + ": " + std::strerror(readError);
    return false;
  }
  return true;
}

std::vector<std::uint8_t> PaddedForLoader(const std::vector<std::uint8_t>& file) {
  std::vector<std::uint8_t> buffer(std::max(file.size(), kLoaderReach), 0);
  std::copy(file.begin(), file.end(), buffer.begin());
  return buffer;
}

}  // namespace tools
}  // namespace velmora2

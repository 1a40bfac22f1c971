/*
 * Joins WAV images by keeping the first image's header, appending the samples of each one and
 * rewriting the two size fields.
 */
#include "tools/velmora2-server/wav_join.h"

#include <cstddef>
#include <cstdint>

namespace velmora2 {
namespace server {
namespace {

// The library's images: RIFF size at byte 4, data size at byte 40, samples
// from byte 44.
constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kRiffSizeAt = 4;
constexpr std::size_t kDataSizeAt = 40;

void PutLittleEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string JoinWavImages(const std::vector<std::string>& images) {
  if (images.size() == 1) return images[0];
  if (images.empty()) return std::string();
  std::string joined = images[0].substr(0, kHeaderSize);
  // Copying starts at byte 44, so an image shorter than its header makes append throw
  // std::out_of_range.
  for (const std::string& image : images) joined.append(image, kHeaderSize, std::string::npos);
  const std::uint32_t data = static_cast<std::uint32_t>(joined.size() - kHeaderSize);
  // The RIFF size leaves out its first 8 bytes: 160 bytes of samples give 160 + 44 - 8 = 196.
  PutLittleEndian32(joined, kRiffSizeAt, data + kHeaderSize - 8);
  PutLittleEndian32(joined, kDataSizeAt, data);
  return joined;
}

}  // namespace server
}  // namespace velmora2

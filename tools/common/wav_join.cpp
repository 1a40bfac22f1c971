// One WAV image out of several of the library's, one after the other.
#include "tools/common/wav_join.h"

namespace velmora2 {
namespace tools {
namespace {

// The library's images: RIFF size at byte 4, data size at byte 40, samples
// from byte 44.
constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kRiffSizeAt = 4;
constexpr std::size_t kDataSizeAt = 40;
// The RIFF size (the file less its first 8 bytes) is a 32-bit field.
constexpr std::uint64_t kLargestRiffSize = 0xFFFFFFFFu;

void PutLittleEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

bool JoinWavImages(const std::vector<std::vector<std::uint8_t>>& images, std::size_t pauseSamples,
                   std::vector<std::uint8_t>& joined, std::string& error) {
  joined.clear();
  if (images.empty()) return true;
  // The size is summed before anything is copied, in 64 bits, so that an
  // image too large for its header is refused rather than given wrong sizes.
  std::uint64_t total = images[0].size();
  for (std::size_t i = 1; i < images.size(); ++i) {
    total += 2 * static_cast<std::uint64_t>(pauseSamples) + (images[i].size() - kHeaderSize);
    if (total - 8 > kLargestRiffSize) {
      error = "the speech is too long for one WAV file (more than 4 GiB); speak the text in parts, or with "
              "--batch line by line";
      return false;
    }
  }
  joined = images[0];
  if (images.size() == 1) return true;
  joined.reserve(static_cast<std::size_t>(total));
  for (std::size_t i = 1; i < images.size(); ++i) {
    joined.insert(joined.end(), pauseSamples * 2, 0);
    joined.insert(joined.end(), images[i].begin() + static_cast<std::ptrdiff_t>(kHeaderSize), images[i].end());
  }
  const std::uint32_t data = static_cast<std::uint32_t>(joined.size() - kHeaderSize);
  PutLittleEndian32(joined, kRiffSizeAt, data + kHeaderSize - 8);
  PutLittleEndian32(joined, kDataSizeAt, data);
  return true;
}

std::vector<std::uint8_t> JoinWavImages(const std::vector<std::vector<std::uint8_t>>& images,
                                        std::size_t pauseSamples) {
  std::vector<std::uint8_t> joined;
  std::string error;
  JoinWavImages(images, pauseSamples, joined, error);
  return joined;
}

}  // namespace tools
}  // namespace velmora2

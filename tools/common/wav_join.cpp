/*
 * Joins WAV images by keeping the first one's header, appending the samples of the others after a
 * silence, and then correcting the two size fields.
 */
#include "tools/common/wav_join.h"

namespace velmora2 {
namespace tools {
namespace {

// The library's images: RIFF size at byte 4, data size at byte 40, samples
// from byte 44.
constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kRiffSizeAt = 4;
constexpr std::size_t kDataSizeAt = 40;

void PutLittleEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> JoinWavImages(const std::vector<std::vector<std::uint8_t>>& images,
                                        std::size_t pauseSamples) {
  if (images.empty()) return {};
  std::vector<std::uint8_t> joined = images[0];
  for (std::size_t i = 1; i < images.size(); ++i) {
    // Two bytes for each 16-bit sample: a pause of 100 samples adds 200 zero bytes.
    joined.insert(joined.end(), pauseSamples * 2, 0);
    // Each image must have at least 44 bytes, or this range would start past its end.
    joined.insert(joined.end(), images[i].begin() + static_cast<std::ptrdiff_t>(kHeaderSize), images[i].end());
  }
  if (images.size() == 1) return joined;
  const std::uint32_t data = static_cast<std::uint32_t>(joined.size() - kHeaderSize);
  // The RIFF size leaves out the first 8 bytes of the file: 1000 data bytes give 1036.
  PutLittleEndian32(joined, kRiffSizeAt, data + kHeaderSize - 8);
  PutLittleEndian32(joined, kDataSizeAt, data);
  return joined;
}

}  // namespace tools
}  // namespace velmora2

// Joining the library's WAV images into one: the header's sizes, and the
// refusal of a result its 32-bit sizes cannot describe.
#include "tools/common/wav_join.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmora2 {
namespace tools {
namespace {

// A 44-byte header (sizes left wrong on purpose) and `samples` samples of 1.
std::vector<std::uint8_t> Image(std::size_t samples) {
  std::vector<std::uint8_t> image(44 + 2 * samples, 1);
  return image;
}

std::uint32_t At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

TEST(JoinWavImages, PutsThePauseBetweenAndWritesTheSizes) {
  std::vector<std::uint8_t> joined;
  std::string error;
  ASSERT_TRUE(JoinWavImages({Image(3), Image(2)}, 4, joined, error));
  ASSERT_EQ(joined.size(), 44u + 2 * (3 + 4 + 2));
  EXPECT_EQ(At(joined, 4), joined.size() - 8);
  EXPECT_EQ(At(joined, 40), joined.size() - 44);
  EXPECT_EQ(joined[44 + 6], 0);
  EXPECT_EQ(joined[44 + 2 * 7], 1);
}

TEST(JoinWavImages, RefusesMoreThanAHeaderCanDescribe) {
  std::vector<std::uint8_t> joined = Image(1);
  std::string error;
  // 2^31 zero samples between two images: 4 GiB of pause, counted before
  // anything is copied.
  EXPECT_FALSE(JoinWavImages({Image(1), Image(1)}, std::size_t{1} << 31, joined, error));
  EXPECT_TRUE(joined.empty());
  EXPECT_NE(error.find("more than 4 GiB"), std::string::npos) << error;
  // The first size over: a RIFF size of 2^32 (44 + 2p - 8 bytes).
  EXPECT_FALSE(JoinWavImages({Image(0), Image(0)}, (std::size_t{1} << 31) - 18, joined, error));
}

}  // namespace
}  // namespace tools
}  // namespace velmora2

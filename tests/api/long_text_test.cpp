// Texts of more than 2 GiB: a tag or a digit group longer than an int can
// count is measured and read like a short one. Each case needs about twice
// its text in memory (the text and the library's copy of it), so the test
// runs only where the machine has that much available and skips itself,
// saying so, elsewhere.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/speak.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

// Longer than the largest int by a little.
constexpr std::size_t kLongRun = (std::size_t{1} << 31) + 16;
// Two copies of a long text, and room for the rest of the process.
constexpr std::uint64_t kNeededBytes = 2 * std::uint64_t{kLongRun} + (std::uint64_t{1} << 30);

const std::string kA = "\x83\x41";  // ア

// MemAvailable of /proc/meminfo in bytes; 0 when it cannot be read.
std::uint64_t AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  std::string unit;
  while (meminfo >> key >> kilobytes >> unit) {
    if (key == "MemAvailable:") return kilobytes * 1024;
  }
  return 0;
}

using Result = testing::SyntheResult;
using testing::Speak;

class LongTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::numeric_limits<std::size_t>::max() / 2 < kLongRun) {
      GTEST_SKIP() << "a text of more than 2 GiB does not fit this platform's address space";
    }
    const std::uint64_t available = AvailableMemory();
    if (available < kNeededBytes) {
      GTEST_SKIP() << "needs " << (kNeededBytes >> 20) << " MiB of available memory, the machine has "
                   << (available >> 20) << " MiB";
    }
  }
};

TEST_F(LongTextTest, ATagOfMoreThan2GiBReadsLikeAShortOne) {
  const Result expected = Speak("<NUM VAL=12>" + kA);
  ASSERT_EQ(expected.status, VELMORA2_OK);
  std::string text = "<NUM";
  text.append(kLongRun, ' ');
  text += "VAL=12>" + kA;
  const Result result = Speak(text);
  EXPECT_EQ(result.status, VELMORA2_OK);
  EXPECT_TRUE(result.image == expected.image);
}

TEST_F(LongTextTest, ADigitGroupOfMoreThan2GiBFailsWith100) {
  std::string text = "<NUM VAL=";
  text.append(kLongRun, '1');
  text += ">" + kA;
  EXPECT_EQ(Speak(text).status, VELMORA2_BAD_NUMBER);
}

}  // namespace
}  // namespace velmora2

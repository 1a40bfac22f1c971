/*
 * Checks BurstSample on hand-worked products of sample and gain divided by 64, reading all samples
 * from one masked table.
 */
#include "synth/burst.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/synth/masked_table.h"

namespace velmora2 {
namespace {

using testing::MaskedTable;

TEST(BurstSampleTest, ScalesBy64thsWithAnArithmeticShift) {
  struct Case {
    std::int16_t sample;
    int gain;
    std::int32_t contribution;
  };
  // The shift rounds down, not towards zero: 100 / 64 gives 1, but -100 / 64 gives -2. Gain 64
  // returns the sample itself, and 32767 x 255 / 64 = 130556 needs more than 16 bits.
  const Case cases[] = {
      {1000, 64, 1000},    {-1000, 64, -1000},  {-32768, 64, -32768}, {1000, 0, 0},
      {-1000, 0, 0},       {100, 1, 1},         {-100, 1, -2},        {-1, 1, -1},
      {1, 63, 0},          {32767, 255, 130556}, {-32768, 255, -130560}, {-7, 128, -14},
  };
  std::vector<std::int16_t> samples;
  for (const Case& c : cases) samples.push_back(c.sample);
  const MaskedTable table(samples);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(BurstSample(table.Data(), static_cast<int>(i), cases[i].gain), cases[i].contribution)
        << cases[i].sample << " x " << cases[i].gain;
  }
}

}  // namespace
}  // namespace velmora2

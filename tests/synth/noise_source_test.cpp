/*
 * Checks that a noise source plays its 1024-sample table in order and wraps to the first sample
 * after the last. The tests share one ramp, stored masked by MaskedTable, and expect the plain
 * samples back. Single reads are checked against the ramp, and block reads against a second source
 * read singly.
 */
#include "synth/noise_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/synth/masked_table.h"

namespace velmora2 {
namespace {

using testing::MaskedTable;

std::vector<std::int16_t> NoiseSamples() {
  std::vector<std::int16_t> samples(1024);
  // Rises from -32761 at i = 0 to 32711 at i = 1023, so it fits 16 bits and no value repeats: a
  // read from a wrong position cannot match.
  for (int i = 0; i < 1024; ++i) samples[i] = static_cast<std::int16_t>(i * 64 - 32768 + 7);
  return samples;
}

TEST(NoiseSourceTest, ReplaysTheTableCyclically) {
  const std::vector<std::int16_t> samples = NoiseSamples();
  const MaskedTable table(samples);
  NoiseSource source;
  source.Reset();
  source.SetNoiseTable(table.Data());
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(source.NextNoiseSample(), samples[i]) << i;
  }
}

TEST(NoiseSourceTest, ResetAndANewTableStartOver) {
  const std::vector<std::int16_t> samples = NoiseSamples();
  const MaskedTable table(samples);
  NoiseSource source;
  source.SetNoiseTable(table.Data());
  for (int i = 0; i < 300; ++i) source.NextNoiseSample();
  // Rewinds from position 300 but keeps the table, so reading goes on without another
  // SetNoiseTable.
  source.Reset();
  EXPECT_EQ(source.NextNoiseSample(), samples[0]);
  EXPECT_EQ(source.NextNoiseSample(), samples[1]);
  // Two samples have been read since, so setting even the same table must rewind.
  source.SetNoiseTable(table.Data());
  EXPECT_EQ(source.NextNoiseSample(), samples[0]);
}

TEST(NoiseSourceTest, RunsMatchSingleCalls) {
  const std::vector<std::int16_t> samples = NoiseSamples();
  const MaskedTable table(samples);
  NoiseSource single;
  NoiseSource runs;
  single.SetNoiseTable(table.Data());
  runs.SetNoiseTable(table.Data());
  // Lengths from 1 to the longest, so runs end on the table's last sample,
  // start on it and wrap around it.
  for (int run = 0; run < 500; ++run) {
    const int length = 1 + (run * 37) % NoiseSource::kLongestRun;
    const std::int16_t* got = runs.Run(length);
    for (int i = 0; i < length; ++i) ASSERT_EQ(got[i], single.NextNoiseSample()) << "run " << run << ", sample " << i;
  }
}

}  // namespace
}  // namespace velmora2

#include "synth/pulse_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "tests/synth/masked_table.h"

namespace velmora2 {
namespace {

using testing::MaskedTable;

constexpr int kTableSize = 600;

// A pulse table whose first eight positions hold base x 1 ... base x 8 and the
// rest 0: every pulse then sounds only on the call after it starts, and the
// value heard tells the table position it started at.
std::vector<std::int16_t> OnsetTable(std::int16_t base) {
  std::vector<std::int16_t> samples(kTableSize, 0);
  for (int p = 0; p < 8; ++p) samples[p] = static_cast<std::int16_t>(base * (p + 1));
  return samples;
}

// A pulse table of samples drawn from the whole 16-bit range.
std::vector<std::int16_t> RandomTable(std::mt19937& random) {
  std::uniform_int_distribution<int> values(-32768, 32767);
  std::vector<std::int16_t> samples(kTableSize);
  for (std::int16_t& s : samples) s = static_cast<std::int16_t>(values(random));
  return samples;
}

PulseSource MakeSource(const MaskedTable& table, std::uint16_t period, std::uint16_t ratio = 128) {
  PulseSource source;
  source.Reset();
  source.SetPulseTable(table.Data());
  source.SetRatio(ratio);
  source.SetPeriod(period);
  return source;
}

struct Onset {
  int call;      // call (counted from 1) on which the pulse starts
  int position;  // table position it starts at
};

// The onsets heard over `calls` calls of a source over OnsetTable(100).
std::vector<Onset> Onsets(PulseSource& source, int calls) {
  std::vector<Onset> onsets;
  for (int call = 1; call <= calls; ++call) {
    const std::int32_t value = source.NextPulseSample();
    if (value != 0) onsets.push_back({call - 1, value / (4 * 100) - 1});
  }
  return onsets;
}

TEST(PulseSourceTest, OnsetsFollowThePeriodToAnEighthOfASample) {
  const MaskedTable table(OnsetTable(100));
  struct Case {
    std::uint16_t period;
    std::vector<Onset> onsets;
  };
  const Case cases[] = {
      {80, {{10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}}},
      {84, {{11, 4}, {21, 0}, {32, 4}, {42, 0}, {53, 4}}},
      {83, {{11, 5}, {21, 2}, {32, 7}, {42, 4}, {52, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "period " << c.period);
    PulseSource source = MakeSource(table, c.period);
    const std::vector<Onset> heard = Onsets(source, c.onsets.back().call + 1);
    ASSERT_EQ(heard.size(), c.onsets.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
      EXPECT_EQ(heard[i].call, c.onsets[i].call) << "pulse " << i + 1;
      EXPECT_EQ(heard[i].position, c.onsets[i].position) << "pulse " << i + 1;
    }
  }
}

TEST(PulseSourceTest, ResetSilencesEverySlot) {
  std::vector<std::int16_t> samples(kTableSize, 1000);
  const MaskedTable table(samples);
  PulseSource source = MakeSource(table, 80);
  for (int call = 0; call < 45; ++call) source.NextPulseSample();
  ASSERT_NE(source.NextPulseSample(), 0);

  source.Reset();
  // The period stays 80: silence until the tenth call starts a pulse.
  for (int call = 1; call <= 10; ++call) EXPECT_EQ(source.NextPulseSample(), 0) << call;
  EXPECT_EQ(source.NextPulseSample(), 4 * 1000);
}

TEST(PulseSourceTest, APulseLasts75SamplesWhereverItStarts) {
  const MaskedTable table(std::vector<std::int16_t>(kTableSize, 1));
  // Period 80 starts the pulse at position 0, period 87 at position 1 and
  // period 81 at 7 (on the 11th call, 88 - 81).
  for (std::uint16_t period : {80, 87, 81}) {
    SCOPED_TRACE(::testing::Message() << "period " << period);
    PulseSource source = MakeSource(table, period);
    int call = 1;
    while (source.NextPulseSample() == 0 && call < 20) ++call;
    ASSERT_LT(call, 20);
    // No second pulse for a long time.
    source.SetPeriod(60000);
    int sounding = 1;
    while (source.NextPulseSample() == 4) ++sounding;
    EXPECT_EQ(sounding, 75);
    for (int n = 0; n < 200; ++n) ASSERT_EQ(source.NextPulseSample(), 0);
  }
}

TEST(PulseSourceTest, EverySoundingSlotAddsFourTimesItsSample) {
  // Period 80 keeps four pulses sounding at once, and a fifth takes the
  // slot of the oldest, which stops there even though it has table left.
  std::mt19937 random(5);
  const std::vector<std::int16_t> samples = RandomTable(random);
  const MaskedTable table(samples);
  PulseSource source = MakeSource(table, 80);

  for (int call = 1; call <= 300; ++call) {
    // Pulses start on calls 10, 20, 30, ...; the four latest before this
    // call sound.
    std::int32_t expected = 0;
    const int latestStart = (call - 1) / 10 * 10;
    for (int start = latestStart; start > latestStart - 40 && start >= 10; start -= 10) {
      const int position = 8 * (call - start - 1);
      if (position < kTableSize) expected += 4 * samples[position];
    }
    ASSERT_EQ(source.NextPulseSample(), expected) << "call " << call;
  }
}

TEST(PulseSourceTest, RatioScalesEveryFourthOrFifthPulse) {
  const MaskedTable table(OnsetTable(100));
  PulseSource source = MakeSource(table, 80, 64);
  // The call after each start hears (100 x amplitude) / 32.
  std::vector<int> scaled;
  // Pulse p starts on call 10 p and is heard on call 10 p + 1, in block p + 1
  // of ten calls.
  for (int block = 1; block <= 30; ++block) {
    std::int32_t value = 0;
    for (int call = 0; call < 10; ++call) value += source.NextPulseSample();
    if (block == 1) {
      EXPECT_EQ(value, 0);
      continue;
    }
    ASSERT_TRUE(value == 400 || value == 200) << value;
    if (value == 200) scaled.push_back(block - 1);
  }
  EXPECT_EQ(scaled, (std::vector<int>{4, 9, 13, 18, 22, 27}));
}

TEST(PulseSourceTest, ScaledAmplitudeAndTheDivisionTruncateTowardZero) {
  // Amplitude (128 x ratio) >> 7 = ratio; sample -3 gives -3 ratio / 32.
  struct Case {
    std::uint16_t ratio;
    std::int32_t unscaled;
    std::int32_t scaled;
  };
  const Case cases[] = {
      {100, -12, -9},   // -300 / 32 = -9.375
      {200, -12, -18},  // -600 / 32 = -18.75
      {64, -12, -6},
  };
  std::vector<std::int16_t> samples(kTableSize, 0);
  samples[0] = -3;
  const MaskedTable table(samples);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ratio " << c.ratio);
    PulseSource source = MakeSource(table, 80, c.ratio);
    std::vector<std::int32_t> heard;
    for (int call = 1; call <= 41; ++call) {
      const std::int32_t value = source.NextPulseSample();
      if (value != 0) heard.push_back(value);
    }
    EXPECT_EQ(heard, (std::vector<std::int32_t>{c.unscaled, c.unscaled, c.unscaled, c.scaled}));
  }
}

// Runs of any length, with the period changed between them (short periods
// that overlap four pulses, drops that start a pulse far into the table or
// beyond it, periods so long that the phase wraps), give the values of
// single calls; a run that only advances leaves the source where they do.
TEST(PulseSourceTest, RunsMatchSingleCalls) {
  std::mt19937 random(11);
  const std::vector<std::int16_t> samples = RandomTable(random);
  const MaskedTable table(samples);
  const std::uint16_t periods[] = {80, 84, 83, 150, 1200, 100, 7, 0, 640, 90, 65535, 65000, 30000, 700};
  for (std::uint16_t ratio : {128, 100}) {
    SCOPED_TRACE(::testing::Message() << "ratio " << ratio);
    PulseSource single = MakeSource(table, 80, ratio);
    PulseSource runs = MakeSource(table, 80, ratio);
    std::uniform_int_distribution<int> lengths(1, 128);
    for (int run = 0; run < 3000; ++run) {
      const std::uint16_t period = periods[(run / 3) % (sizeof periods / sizeof periods[0])];
      single.SetPeriod(period);
      runs.SetPeriod(period);
      const int length = lengths(random);
      std::vector<std::int32_t> expected(length);
      for (std::int32_t& value : expected) value = single.NextPulseSample();
      if (run % 5 == 4) {
        runs.Run(length, nullptr);
        continue;
      }
      // The array starts out full of what an earlier use left in it; Run
      // must not add to that beyond the count either (the sums would
      // overflow over many runs), only to its own zeros.
      std::vector<std::int32_t> got(length + PulseSource::kRunBlock, 0x7fff0000);
      runs.Run(length, got.data());
      for (int n = length; n < length + PulseSource::kRunBlock - 1; ++n) {
        ASSERT_LE(std::abs(got[static_cast<std::size_t>(n)]), 4 * 4 * 32768)
            << "run " << run << " of length " << length << ": value " << n << " beyond the count";
      }
      got.resize(length);
      ASSERT_EQ(got, expected) << "run " << run << ", period " << period;
    }
  }
}

}  // namespace
}  // namespace velmora2

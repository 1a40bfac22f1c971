#include "synth/synthesis_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace velmora2 {
namespace {

using Lsp = std::array<std::int16_t, kLspOrder>;
using Coefficients = std::array<std::int16_t, kLpcCount>;

// A voiced set and the coefficients it converts to.
constexpr Lsp kFirstSet = {30453, 24780, 20418, 8888, 3911, -17367, -29552, -31416};
constexpr Coefficients kFirstSetCoef = {4096, -1264, -1436, 3416, -1022,
                                                               -1443, 2190,  -666,  -947};
// Coefficients 4096, 0, ..., 0: the filter passes its input.
constexpr Lsp kFlatSet = {30792, 25102, 16384, 5690, -5690, -16384, -25102, -30792};

constexpr int kOnWithSpectrum = SynthesisFilter::kFilterOn | SynthesisFilter::kNewSpectrum;

std::vector<std::int16_t> Filtered(SynthesisFilter& filter, const std::vector<std::int32_t>& input) {
  std::vector<std::int16_t> output;
  for (std::int32_t x : input) output.push_back(filter.FilterSample(x));
  return output;
}

// Inputs that drive the first set's filter into saturation now and then.
std::vector<std::int32_t> TestSignal(int length) {
  std::mt19937 random(77);
  std::uniform_int_distribution<std::int32_t> values(-12000, 12000);
  std::vector<std::int32_t> input;
  for (int n = 0; n < length; ++n) input.push_back(n % 50 == 0 ? 60000 : values(random));
  return input;
}

TEST(AccumulatorToSampleTest, RoundsAndLimits) {
  struct Case {
    std::int32_t acc;
    std::int16_t sample;
  };
  const Case cases[] = {
      {0, 0},
      {2047, 0},
      {2048, 1},
      {-2048, 0},
      {-2049, -1},
      {4096 * 1000, 1000},
      {134215679, 32767},
      {134217727, 32767},
      {134217728, 32767},
      {2147483647, 32767},
      {-134217726, -32768},
      {-134217727, -32768},
      {-2147483647 - 1, -32768},
  };
  for (const Case& c : cases) EXPECT_EQ(AccumulatorToSample(c.acc), c.sample) << c.acc;
}

TEST(AccumulatorToSampleTest, SumsJustBelowTheLimitRoundUpTo32768AndAreCut) {
  for (std::int32_t acc = 134215680; acc <= 134217726; ++acc) {
    ASSERT_EQ(AccumulatorToSample(acc), 32767) << acc;
  }
}

TEST(SynthesisFilterTest, UnconfiguredOrDisabledFilterOutputsZero) {
  SynthesisFilter never;
  SynthesisFilter loadedButOff;
  loadedButOff.Configure(SynthesisFilter::kNewSpectrum, kFirstSet.data());
  for (std::int32_t x : {1000, -1000, 60000, 2147483647}) {
    EXPECT_EQ(never.FilterSample(x), 0);
    EXPECT_EQ(loadedButOff.FilterSample(x), 0);
  }
  EXPECT_EQ(never.WriteIndex(), 0);
  EXPECT_EQ(loadedButOff.WriteIndex(), 0);

  // Switched on without a spectrum, a reset filter's coefficients are all
  // 0, so it still outputs 0.
  never.Configure(SynthesisFilter::kFilterOn, kFirstSet.data());
  EXPECT_EQ(never.FilterSample(1000), 0);

  // The filter that was off has kept a clear history: switched on, it
  // answers exactly like a fresh one.
  SynthesisFilter fresh;
  fresh.Configure(kOnWithSpectrum, kFirstSet.data());
  loadedButOff.Configure(SynthesisFilter::kFilterOn, nullptr);
  const std::vector<std::int32_t> input = TestSignal(40);
  EXPECT_EQ(Filtered(loadedButOff, input), Filtered(fresh, input));
}

TEST(SynthesisFilterTest, FlatSpectrumPassesTheInput) {
  SynthesisFilter filter;
  filter.Configure(kOnWithSpectrum, kFlatSet.data());
  struct Case {
    std::int32_t x;
    std::int16_t y;
  };
  const Case cases[] = {{1000, 1000}, {-1000, -1000}, {1, 1},          {-1, -1},
                        {0, 0},       {32767, 32767}, {-32768, -32768}, {40000, 32767},
                        {-40000, -32768}};
  for (const Case& c : cases) EXPECT_EQ(filter.FilterSample(c.x), c.y) << c.x;
}

constexpr Coefficients kFlatCoef = {4096, 0, 0, 0, 0, 0, 0, 0, 0};

// y[n] = x[n] - sum a_k y[n-k] with a plain shifting history and a 64-bit
// sum, as the reference for the filter's circular one.
class ReferenceFilter {
 public:
  explicit ReferenceFilter(const Coefficients& coef) : coef_(coef) {}
  void SetCoefficients(const Coefficients& coef) { coef_ = coef; }

  std::vector<std::int16_t> Run(const std::vector<std::int32_t>& input) {
    std::vector<std::int16_t> output;
    for (std::int32_t x : input) {
      std::int64_t acc = static_cast<std::int64_t>(coef_[0]) * x;
      for (int k = 1; k <= kLspOrder; ++k) acc -= coef_[k] * past_[k - 1];
      const std::int16_t y = AccumulatorToSample(static_cast<std::int32_t>(acc));
      for (int k = kLspOrder - 1; k > 0; --k) past_[k] = past_[k - 1];
      past_[0] = y;
      output.push_back(y);
    }
    return output;
  }

 private:
  Coefficients coef_;
  std::array<std::int16_t, kLspOrder> past_ = {};  // past_[k - 1] = y[n - k]
};

TEST(SynthesisFilterTest, MatchesTheDifferenceEquation) {
  SynthesisFilter filter;
  filter.Configure(kOnWithSpectrum, kFirstSet.data());
  const std::vector<std::int32_t> input = TestSignal(1000);
  const std::vector<std::int16_t> expected = ReferenceFilter(kFirstSetCoef).Run(input);
  EXPECT_EQ(Filtered(filter, input), expected);
  // The test signal does reach the limits, so limited values have entered
  // the history.
  bool limited = false;
  for (std::int16_t y : expected) limited = limited || y == 32767 || y == -32768;
  EXPECT_TRUE(limited);
}

TEST(SynthesisFilterTest, TheLimitedOutputEntersTheHistory) {
  SynthesisFilter filter;
  filter.Configure(kOnWithSpectrum, kFirstSet.data());
  EXPECT_EQ(filter.FilterSample(40000), 32767);
  // Only a1 = -1264 sees y[n-1]: (1264 x 32767 + 2048) >> 12 = 10112; the
  // unlimited 40000 would have given 12344.
  EXPECT_EQ(filter.FilterSample(0), 10112);
}

TEST(SynthesisFilterTest, WriteIndexRunsDownwardsAroundTheHistory) {
  SynthesisFilter filter;
  filter.Configure(kOnWithSpectrum, kFirstSet.data());
  const int expected[] = {7, 6, 5, 4, 3, 2, 1, 0, 7};
  EXPECT_EQ(filter.WriteIndex(), 0);
  for (int index : expected) {
    filter.FilterSample(100);
    EXPECT_EQ(filter.WriteIndex(), index);
  }
  filter.Configure(0, nullptr);
  filter.FilterSample(100);
  EXPECT_EQ(filter.WriteIndex(), 7);
}

TEST(SynthesisFilterTest, SwitchingOffKeepsTheHistoryAndCoefficients) {
  const std::vector<std::int32_t> input = TestSignal(60);
  const std::vector<std::int32_t> head(input.begin(), input.begin() + 13);
  const std::vector<std::int32_t> tail(input.begin() + 13, input.end());

  SynthesisFilter steady;
  steady.Configure(kOnWithSpectrum, kFirstSet.data());
  Filtered(steady, head);

  SynthesisFilter interrupted;
  interrupted.Configure(kOnWithSpectrum, kFirstSet.data());
  Filtered(interrupted, head);
  interrupted.Configure(0, kFlatSet.data());
  EXPECT_EQ(Filtered(interrupted, {5000, -5000, 123}), (std::vector<std::int16_t>{0, 0, 0}));
  // On again without bit 1: the flat set offered is not loaded.
  interrupted.Configure(SynthesisFilter::kFilterOn, kFlatSet.data());

  EXPECT_EQ(Filtered(interrupted, tail), Filtered(steady, tail));
}

TEST(SynthesisFilterTest, NewSpectrumReplacesTheCoefficientsButNotTheHistory) {
  const std::vector<std::int32_t> input = TestSignal(30);
  const std::vector<std::int32_t> flatPart = {1234, -77, 30000};
  const std::vector<std::int32_t> tail = {500, 0, 0, 0, 0, 0, 0, 0, 0, -300};

  SynthesisFilter filter;
  ReferenceFilter reference(kFirstSetCoef);
  filter.Configure(kOnWithSpectrum, kFirstSet.data());
  EXPECT_EQ(Filtered(filter, input), reference.Run(input));

  filter.Configure(kOnWithSpectrum, kFlatSet.data());
  reference.SetCoefficients(kFlatCoef);
  EXPECT_EQ(Filtered(filter, flatPart), reference.Run(flatPart));

  // Back on the first set, the filter goes on from the outputs of the flat
  // stretch.
  filter.Configure(kOnWithSpectrum, kFirstSet.data());
  reference.SetCoefficients(kFirstSetCoef);
  EXPECT_EQ(Filtered(filter, tail), reference.Run(tail));
}

TEST(SynthesisFilterTest, ResetClearsEverything) {
  SynthesisFilter filter;
  filter.Configure(kOnWithSpectrum, kFirstSet.data());
  Filtered(filter, TestSignal(21));
  filter.Reset();
  EXPECT_EQ(filter.FilterSample(1000), 0);
  EXPECT_EQ(filter.WriteIndex(), 0);
  filter.Configure(SynthesisFilter::kFilterOn, nullptr);
  EXPECT_EQ(filter.FilterSample(1000), 0);

  SynthesisFilter fresh;
  fresh.Configure(kOnWithSpectrum, kFirstSet.data());
  filter.Configure(kOnWithSpectrum, kFirstSet.data());
  const std::vector<std::int32_t> input = TestSignal(40);
  EXPECT_EQ(Filtered(filter, input), Filtered(fresh, input));
}

// The frame form of the filter, taken over and handed back at frames of
// every length around the history's size, with the spectrum switched in
// between and inputs far beyond what a voice makes (sums that wrap), runs
// sample for sample like the filter itself.
TEST(FrameFilterTest, FramesOfAnyLengthMatchTheFilter) {
  std::vector<std::int32_t> input = TestSignal(2000);
  for (std::size_t n = 7; n < input.size(); n += 97) input[n] = n % 2 == 0 ? 2147483647 : -2147483647 - 1;
  SynthesisFilter sampleBySample;
  SynthesisFilter byFrames;
  std::size_t n = 0;
  for (int frame = 0; n < input.size(); ++frame) {
    const Lsp& set = frame % 3 == 2 ? kFlatSet : kFirstSet;
    const int flags = frame % 2 == 0 ? kOnWithSpectrum : SynthesisFilter::kFilterOn;
    sampleBySample.Configure(flags, set.data());
    byFrames.Configure(flags, set.data());
    const int length = std::min<int>(1 + frame % 19, static_cast<int>(input.size() - n));
    FrameFilter run(byFrames);
    for (int i = 0; i < length; ++i, ++n) {
      ASSERT_EQ(run.Filter(input[n]), sampleBySample.Filter(input[n])) << "sample " << n;
    }
    run.HandBack(byFrames, length);
    ASSERT_EQ(byFrames.WriteIndex(), sampleBySample.WriteIndex()) << "frame " << frame;
  }
}

}  // namespace
}  // namespace velmora2

#include "synth/lsp_to_lpc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "data/builtin_voice.h"
#include "voice/little_endian.h"
#include "voice/voice_data.h"
#include "voice/voice_format.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using Lsp = std::array<std::int16_t, kLspOrder>;
using Lpc = std::array<std::int16_t, kLpcCount>;

constexpr double kPi = 3.14159265358979323846;

Lpc Convert(const Lsp& lsp) {
  Lpc coef;
  coef.fill(0x5555);
  LspToLpc(lsp.data(), coef.data());
  return coef;
}

// a0 ... a8 of A(z) = (P(z) + Q(z)) / 2 in floating point, each taken to
// the nearest Q12 value, with P = (1 + z^-1) times the factors of q1, q3,
// q5, q7 and Q = (1 - z^-1) times those of q2, q4, q6, q8.
std::array<long, kLpcCount> FloatingLpc(const Lsp& lsp) {
  std::vector<double> p = {1.0, 1.0};
  std::vector<double> q = {1.0, -1.0};
  for (int j = 0; j < kLspOrder; ++j) {
    std::vector<double>& poly = (j % 2 == 0) ? p : q;
    const double factor[3] = {1.0, -2.0 * lsp[j] / 32768.0, 1.0};
    std::vector<double> product(poly.size() + 2, 0.0);
    for (std::size_t a = 0; a < poly.size(); ++a) {
      for (int b = 0; b < 3; ++b) product[a + b] += poly[a] * factor[b];
    }
    poly = product;
  }
  std::array<long, kLpcCount> coef;
  for (int k = 0; k < kLpcCount; ++k) coef[k] = std::lround((p[k] + q[k]) / 2.0 * 4096.0);
  return coef;
}

// Largest difference of any coefficient from the floating-point value.
long LargestDeviation(const Lsp& lsp) {
  const Lpc integer = Convert(lsp);
  const std::array<long, kLpcCount> floating = FloatingLpc(lsp);
  long largest = 0;
  for (int k = 0; k < kLpcCount; ++k) largest = std::max(largest, std::labs(integer[k] - floating[k]));
  return largest;
}

TEST(LspToLpcTest, WorkedSets) {
  struct Case {
    const char* name;
    Lsp lsp;
    Lpc coef;
  };
  const Case cases[] = {
      {"voiced set",
       {30453, 24780, 20418, 8888, 3911, -17367, -29552, -31416},
       {4096, -1264, -1436, 3416, -1022, -1443, 2190, -666, -947}},
      // cos(k pi / 9), k = 1 ... 8: P = 1 + z^-9 and Q = 1 - z^-9, so
      // A(z) = 1, a flat spectrum.
      {"k pi / 9",
       {30792, 25102, 16384, 5690, -5690, -16384, -25102, -30792},
       {4096, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert(c.lsp), c.coef);
  }
}

TEST(LspToLpcTest, MulMinusTwoCosDropsTheLowBits) {
  struct Case {
    std::int32_t x;
    std::int16_t c;
    std::int32_t result;
  };
  const Case cases[] = {
      // 1.0 times -2 x 0.5 is exact: the low half is 0.
      {1 << 24, 16384, -(1 << 24)},
      {-(1 << 24), 16384, 1 << 24},
      {1 << 24, -32768, 1 << 25},
      // Low half 0xFFFF: bit 0 is dropped, then 65534 x 32767 >> 14 =
      // 131064 (already a multiple of 4); the high half gives -4 x 32767.
      {0x0001FFFF, 32767, -131068 - 131064},
      // -1: high half -1, low half 0xFFFE.
      {-1, 32767, 131068 - 131064},
      // Bit 0 of x is dropped: 2 x 32767 >> 14 = 3, cleared to 0 (with bit
      // 0 kept, 3 x 32767 >> 14 = 5 would give -4).
      {3, 32767, 0},
      // 6 x 16384 >> 14 = 6, its lowest two bits cleared: 4.
      {6, 16384, -4},
      // 6 x -16384 >> 14 = -6, cleared downwards to -8.
      {6, -16384, 8},
      {0, 12345, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << " c " << c.c);
    EXPECT_EQ(MulMinusTwoCos(c.x, c.c), c.result);
  }
}

TEST(LspToLpcTest, MulMinusTwoCosStaysCloseToTheExactProduct) {
  // The low product is only ever made smaller, which raises the result by
  // less than 4 units of Q24; the dropped bit 0 of x is worth c / 16384, at
  // most 2 either way.
  std::mt19937 random(1234);
  std::uniform_int_distribution<std::int32_t> xs(-(1 << 30), 1 << 30);
  std::uniform_int_distribution<int> cs(-32768, 32767);
  for (int n = 0; n < 20000; ++n) {
    const std::int32_t x = xs(random);
    const std::int16_t c = static_cast<std::int16_t>(cs(random));
    const double exact = -2.0 * x * c / 32768.0;
    const double error = MulMinusTwoCos(x, c) - exact;
    ASSERT_GE(error, -2.0) << x << " " << c;
    ASSERT_LT(error, 6.0) << x << " " << c;
  }
}

TEST(LspToLpcTest, ExpandLspHalfMultipliesTheFourFactors) {
  constexpr std::int32_t K = 1 << 24;
  struct Case {
    const char* name;
    std::array<std::int16_t, 4> c;
    std::array<std::int32_t, 5> r;
  };
  const Case cases[] = {
      // (1 + z^-2)^4
      {"cos 0", {0, 0, 0, 0}, {K, 0, 4 * K, 0, 6 * K}},
      // (1 - z^-1 + z^-2)^4 = 1 - 4 z^-1 + 10 z^-2 - 16 z^-3 + 19 z^-4 ...
      {"cos 1/2", {16384, 16384, 16384, 16384}, {K, -4 * K, 10 * K, -16 * K, 19 * K}},
      // (1 + z^-1)^8
      {"cos -1", {-32768, -32768, -32768, -32768}, {K, 8 * K, 28 * K, 56 * K, 70 * K}},
      // (1 - z^-1 + z^-2) (1 + z^-2) (1 + z^-1 + z^-2) (1 + 2 z^-1 + z^-2):
      // the factors differ, so their order of use shows.
      {"mixed", {16384, 0, -16384, -32768}, {K, 2 * K, 3 * K, 4 * K, 4 * K}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExpandLspHalf(c.c[0], c.c[1], c.c[2], c.c[3]), c.r);
  }
}

TEST(LspToLpcTest, RandomSetsStayWithinOneOfFloatingPoint) {
  // Ordered sets of eight frequencies in (0, pi), at least 0.05 rad apart
  // and from the ends, as cosines in Q15. Sets whose coefficients do not
  // fit in Q12 16-bit words (very sharp resonances) cannot be represented
  // by any filter of this format and are left out.
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> angle(0.05, kPi - 0.05);
  for (int made = 0; made < 5000;) {
    std::array<double, kLspOrder> w;
    for (double& v : w) v = angle(random);
    std::sort(w.begin(), w.end());
    bool separated = true;
    for (int k = 1; k < kLspOrder; ++k) separated = separated && w[k] - w[k - 1] >= 0.05;
    if (!separated) continue;
    Lsp lsp;
    for (int k = 0; k < kLspOrder; ++k) {
      lsp[k] = static_cast<std::int16_t>(std::min(32767L, std::lround(32768.0 * std::cos(w[k]))));
    }
    const std::array<long, kLpcCount> floating = FloatingLpc(lsp);
    bool fits = true;
    for (long a : floating) fits = fits && a >= -32768 && a <= 32767;
    if (!fits) continue;
    ++made;
    ASSERT_LE(LargestDeviation(lsp), 1) << "set " << made;
  }
}

TEST(LspToLpcTest, BuiltinVoiceSetsStayWithinOneOfFloatingPoint) {
  VoiceData voice;
  ASSERT_EQ(voice.LoadVoice(kBuiltinVoiceImage, true), VELMORA2_OK);
  ASSERT_GT(voice.SetCount(), 0);
  for (int set = 0; set < voice.SetCount(); ++set) {
    const std::uint8_t* words = voice.SpectralSets() + set * voice_format::kSpectralSetSize;
    Lsp lsp;
    for (int k = 0; k < kLspOrder; ++k) lsp[k] = ReadS16(words + 2 * k);
    EXPECT_LE(LargestDeviation(lsp), 1) << "set " << set;
  }
}

}  // namespace
}  // namespace velmora2

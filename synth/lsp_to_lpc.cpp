// Line-spectral-pair cosines to the coefficients of an eighth-order filter.
#include "synth/lsp_to_lpc.h"

namespace velmora2 {
namespace {

// 1.0 in Q24.
constexpr std::int32_t kOneQ24 = 1 << 24;
// A Q15 cosine c times this is 2c in Q24 (2 x 2^24 / 2^15).
constexpr std::int32_t kTwiceQ15ToQ24 = 1024;
// 1.0 in Q12: coef[0], the factor of the filter's input.
constexpr std::int16_t kOneQ12 = 4096;

// Wrapping 32-bit arithmetic, for the few steps whose result can leave the
// 32-bit range when the inputs are far from anything a voice holds. Within
// range the result is the plain signed one.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t WrappingSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Q24 to Q12 with a halving: (v + 4096) >> 13, halves rounded up, stored in
// 16 bits.
std::int16_t HalveToQ12(std::int32_t v) {
  return static_cast<std::int16_t>((v >> 13) + ((v >> 12) & 1));
}

}  // namespace

std::int32_t MulMinusTwoCos(std::int32_t x, std::int16_t c) {
  const std::int32_t hi = x >> 16;
  const std::int32_t lo = x & 0xFFFE;
  // hi * c and lo * c both fit in 32 bits (|hi| <= 32768, lo <= 65534);
  // only the scaling by 4 and the difference can wrap.
  const std::int32_t highPart =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(-(hi * c)) * 4u);
  const std::int32_t lowPart = ((lo * c) >> 14) & ~3;
  return WrappingSub(highPart, lowPart);
}

std::array<std::int32_t, 5> ExpandLspHalf(std::int16_t c1, std::int16_t c2, std::int16_t c3,
                                          std::int16_t c4) {
  // Each factor is multiplied in from the highest coefficient down, so that
  // every line still sees the lower coefficients of the previous product.
  // A 16-bit cosine is at most 1.0 in magnitude, so no coefficient exceeds
  // those of (1 + z^-1)^8, at most 70 (in Q24, well inside 32 bits).
  std::int32_t r1 = -(c1 * kTwiceQ15ToQ24);

  std::int32_t r2 = 2 * kOneQ24 + MulMinusTwoCos(r1, c2);
  r1 = r1 - c2 * kTwiceQ15ToQ24;

  std::int32_t r3 = 2 * r1 + MulMinusTwoCos(r2, c3);
  r2 = r2 + kOneQ24 + MulMinusTwoCos(r1, c3);
  r1 = r1 - c3 * kTwiceQ15ToQ24;

  const std::int32_t r4 = 2 * r2 + MulMinusTwoCos(r3, c4);
  r3 = r3 + r1 + MulMinusTwoCos(r2, c4);
  r2 = r2 + kOneQ24 + MulMinusTwoCos(r1, c4);
  r1 = r1 - c4 * kTwiceQ15ToQ24;

  return {kOneQ24, r1, r2, r3, r4};
}

void LspToLpc(const std::int16_t* lsp, std::int16_t* coef) {
  // P from the cosines at even positions, Q from those at odd positions.
  std::array<std::int32_t, 5> p = ExpandLspHalf(lsp[0], lsp[2], lsp[4], lsp[6]);
  std::array<std::int32_t, 5> q = ExpandLspHalf(lsp[1], lsp[3], lsp[5], lsp[7]);

  // P times (1 + z^-1), Q times (1 - z^-1); falling k, so each step still
  // reads the unchanged lower coefficient. P stays symmetric and Q becomes
  // antisymmetric, so their first five coefficients describe them fully.
  // These sums stay below 126 (the largest coefficient of (1 + z^-1)^9) and
  // so still fit in 32 bits; only P + Q can leave that range.
  for (int k = 4; k >= 1; --k) {
    p[k] = p[k] + p[k - 1];
    q[k] = q[k] - q[k - 1];
  }

  // A(z) = (P(z) + Q(z)) / 2; coefficient 9 - k is (P[k] - Q[k]) / 2 by the
  // symmetries.
  coef[0] = kOneQ12;
  for (int k = 1; k <= 4; ++k) {
    coef[k] = HalveToQ12(WrappingAdd(p[k], q[k]));
    coef[kLpcCount - k] = HalveToQ12(WrappingSub(p[k], q[k]));
  }
}

}  // namespace velmora2

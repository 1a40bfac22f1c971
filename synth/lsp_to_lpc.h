// Conversion of eight line-spectral-pair cosines into the nine coefficients
// of an eighth-order all-pole synthesis filter.
//
// Formats: the cosines are Q15 (32768 = 1.0), the polynomial coefficients
// inside the conversion Q24 (16777216 = 1.0) in 32 bits, the filter
// coefficients Q12 (4096 = 1.0) in 16 bits. Every step truncates exactly as
// written, so the coefficients come out the same bit for bit on every
// platform; no product needs more than 32 bits.
#ifndef VELMORA2_SYNTH_LSP_TO_LPC_H
#define VELMORA2_SYNTH_LSP_TO_LPC_H

#include <array>
#include <cstdint>

namespace velmora2 {

// Number of cosines in a set, and of coefficients of the filter (a0 ... a8).
inline constexpr int kLspOrder = 8;
inline constexpr int kLpcCount = kLspOrder + 1;

// About -2 x c / 32768, that is x multiplied by -2c: x in Q24, c in Q15,
// result in Q24. Computed without a 64-bit product from the high and low 16
// bits of x; bit 0 of x and the two lowest bits of the low product are
// dropped.
std::int32_t MulMinusTwoCos(std::int32_t x, std::int16_t c);

// The first five coefficients R0 ... R4 (Q24) of the product of the four
// factors (1 - 2 c_j z^-1 + z^-2), j = 1 ... 4, a symmetric polynomial of
// degree 8 (so R5 ... R8 mirror R3 ... R0). The cosines are Q15.
std::array<std::int32_t, 5> ExpandLspHalf(std::int16_t c1, std::int16_t c2, std::int16_t c3,
                                          std::int16_t c4);

// Filter coefficients for the cosines q1 ... q8 (Q15, falling): coef[0] =
// 4096 and coef[1 ... 8] = a1 ... a8 (Q12) of A(z) = 1 + a1 z^-1 + ... +
// a8 z^-8. `coef` receives all nine values.
void LspToLpc(const std::int16_t* lsp, std::int16_t* coef);

}  // namespace velmora2

#endif

// SynthesisFilter: the eighth-order all-pole filter 1/A(z) of one synthesis
// path, A(z) = 1 + a1 z^-1 + ... + a8 z^-8, run one sample at a time:
//
//   y[n] = x[n] - (a1 y[n-1] + ... + a8 y[n-8])
//
// with the coefficients in Q12 and the sum taken in 32 bits, then rounded to
// a 16-bit sample and limited. The last eight outputs sit in a circular
// history: with write index i, history[(i + k) mod 8] is y[n-k], and
// history[i], the oldest, is the slot the next output replaces.
#ifndef VELMORA2_SYNTH_SYNTHESIS_FILTER_H
#define VELMORA2_SYNTH_SYNTHESIS_FILTER_H

#include <cstdint>

#include "synth/lsp_to_lpc.h"

namespace velmora2 {

// The filter's 32-bit sum (Q12) as a 16-bit sample: (acc + 2048) >> 12,
// limited to -32768 ... 32767. Sums of magnitude 0x7FFFFFF and beyond are
// limited before the rounding is added.
inline std::int16_t AccumulatorToSample(std::int32_t acc) {
  constexpr std::int32_t kLimit = 0x7FFFFFF;
  if (acc >= kLimit) return 32767;
  if (acc <= -kLimit) return -32768;
  const std::int32_t rounded = (acc + 2048) >> 12;
  return static_cast<std::int16_t>(rounded > 32767 ? 32767 : rounded);
}

class SynthesisFilter {
 public:
  // Bits of the frame flags given to Configure.
  static constexpr int kFilterOn = 1;
  static constexpr int kNewSpectrum = 2;

  SynthesisFilter() { Reset(); }

  // Disabled, all coefficients and the history 0, write index 0. A reset
  // filter outputs 0 until it has been given a spectrum.
  void Reset();

  // Switches the filter on or off (bit 0 of `flags`) and, when bit 1 is
  // set, loads the spectrum of the eight Q15 cosines at `lsp`; without bit
  // 1, `lsp` is not read and the coefficients stay. The history is kept
  // either way.
  void Configure(int flags, const std::int16_t* lsp);

  // One output sample for the input x. A disabled filter returns 0 and
  // leaves its state as it is.
  std::int16_t FilterSample(std::int32_t x) { return enabled_ ? Filter(x) : 0; }
  // The same for a filter known to be enabled.
  std::int16_t Filter(std::int32_t x);

  bool Enabled() const { return enabled_; }

  // The slot of the history that the next output replaces (0 to 7).
  int WriteIndex() const { return writeIndex_; }

 private:
  // One history slot per coefficient a1 ... a8; a power of two, so the
  // circular index wraps with a mask.
  static constexpr int kHistorySize = kLspOrder;
  static constexpr int kHistoryMask = kHistorySize - 1;

  bool enabled_;
  // coef_[0] multiplies the input (4096 once a spectrum is loaded);
  // coef_[1 ... 8] are a1 ... a8. Q12.
  std::int16_t coef_[kLpcCount];
  std::int16_t history_[kHistorySize];
  int writeIndex_;
};

inline std::int16_t SynthesisFilter::Filter(std::int32_t x) {
  // The sum is formed in unsigned 32-bit arithmetic, which wraps where a
  // signed sum would overflow (only for inputs and coefficients far beyond
  // what a voice produces); within range it is the plain signed sum.
  std::uint32_t acc = static_cast<std::uint32_t>(coef_[0]) * static_cast<std::uint32_t>(x);
  const int i = writeIndex_;
  for (int k = 1; k <= kLspOrder; ++k) {
    acc -= static_cast<std::uint32_t>(coef_[k] * history_[(i + k) & kHistoryMask]);
  }
  const std::int16_t y = AccumulatorToSample(static_cast<std::int32_t>(acc));
  history_[i] = y;
  writeIndex_ = (i - 1) & kHistoryMask;
  return y;
}

}  // namespace velmora2

#endif

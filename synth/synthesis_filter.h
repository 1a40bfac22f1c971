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

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "synth/lsp_to_lpc.h"

namespace velmora2 {

// The limit that a sum beyond the range of 16-bit samples gives: 32767 or
// -32768. Kept out of line, so that the compiler cannot turn the test for
// it into conditional moves.
[[gnu::cold, gnu::noinline]] std::int16_t LimitedSample(std::int32_t acc);

// The filter's 32-bit sum (Q12) as a 16-bit sample: (acc + 2048) >> 12,
// limited to -32768 ... 32767. Sums of magnitude 0x7FFFFFF and beyond are
// limited before the rounding is added.
inline std::int16_t AccumulatorToSample(std::int32_t acc) {
  // The rounded sum is exact for -0x7FFFFFF ... 0x7FFF7FF, the largest sum
  // that rounds to 32767. Beyond that (the sums up to the limit round to
  // 32768 and are cut) the result is one of the limits. A filter's output
  // is rarely limited, so the test is a branch that is predicted right and
  // keeps the limiting off the chain from one output to the next, where two
  // conditional moves would lengthen it by four cycles.
  constexpr std::int32_t kLowest = -0x7FFFFFF;
  constexpr std::int32_t kHighest = 0x7FFF7FF;
  const std::uint32_t offset = static_cast<std::uint32_t>(acc) - static_cast<std::uint32_t>(kLowest);
  if (offset > static_cast<std::uint32_t>(kHighest - kLowest)) return LimitedSample(acc);
  return static_cast<std::int16_t>((acc + 2048) >> 12);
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

  friend class FrameFilter;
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

// FrameFilter: an enabled SynthesisFilter taken over for the samples of one
// frame, in the form the sample loop runs fastest, then handed back. Its
// history is kept in order, newest first, so no tap computes a circular
// index; the outputs are exactly SynthesisFilter::Filter's.
//
// Each output waits for the ones before it, so the time per sample is the
// longest chain from an output to a later one. The two newest terms,
// a1 y[n-1] and a2 y[n-2], are taken one by one: the chain from y[n-1] to
// y[n] is one multiply, a subtraction and the rounding. The six older terms
// are summed as a vector, a longer chain that has three samples to run.
class FrameFilter {
 public:
  explicit FrameFilter(const SynthesisFilter& filter);

  // Takes over the coefficients of `filter` (the one it was taken from)
  // after Configure loaded a new spectrum; the history stays.
  void LoadCoefficients(const SynthesisFilter& filter);

  std::int16_t Filter(std::int32_t x);

  // Hands the state back to `filter` (the one it was taken from) after
  // `samples` outputs, with its history and write index as Filter would
  // have left them.
  void HandBack(SynthesisFilter& filter, int samples) const;

 private:
  static constexpr int kNear = 2;
  static constexpr int kOlder = kLspOrder - kNear;

  // The sum of a3 y[n-3] ... a8 y[n-8], wrapping in 32 bits like every sum
  // of the filter, so its order does not change the result.
  std::uint32_t OlderTerms() const;

  std::int32_t inputGain_;        // coef[0], Q12
  std::int32_t nearGain_[kNear];  // a1, a2, Q12
  std::int32_t near_[kNear];      // y[n-1], y[n-2]
#if defined(__SSE2__)
  // Lane j holds a_(j+3) and y[n-3-j] (lanes 6 and 7 a 0): one
  // multiply-add instruction forms the products in pairs.
  __m128i olderCoef_;
  __m128i older_;
#else
  std::int32_t olderCoef_[kOlder];  // a_(j+3) at j, Q12
  std::int32_t older_[kOlder];      // y[n-3-j] at j
#endif
};

inline FrameFilter::FrameFilter(const SynthesisFilter& filter) {
  LoadCoefficients(filter);
  // y[n-k] is history[(i + k) mod 8] with write index i.
  const auto past = [&filter](int k) {
    return filter.history_[(filter.writeIndex_ + k) & SynthesisFilter::kHistoryMask];
  };
  for (int k = 1; k <= kNear; ++k) near_[k - 1] = past(k);
  std::int16_t older[kLspOrder] = {};
  for (int j = 0; j < kOlder; ++j) older[j] = past(kNear + 1 + j);
#if defined(__SSE2__)
  older_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(older));
#else
  for (int j = 0; j < kOlder; ++j) older_[j] = older[j];
#endif
}

inline void FrameFilter::LoadCoefficients(const SynthesisFilter& filter) {
  inputGain_ = filter.coef_[0];
  for (int k = 1; k <= kNear; ++k) nearGain_[k - 1] = filter.coef_[k];
#if defined(__SSE2__)
  std::int16_t coef[kLspOrder] = {};
  for (int j = 0; j < kOlder; ++j) coef[j] = filter.coef_[kNear + 1 + j];
  olderCoef_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coef));
#else
  for (int j = 0; j < kOlder; ++j) olderCoef_[j] = filter.coef_[kNear + 1 + j];
#endif
}

inline std::uint32_t FrameFilter::OlderTerms() const {
#if defined(__SSE2__)
  const __m128i pairs = _mm_madd_epi16(older_, olderCoef_);
  const __m128i halves = _mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(1, 0, 3, 2)));
  const __m128i total = _mm_add_epi32(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(total));
#else
  std::uint32_t sum = 0;
  for (int j = 0; j < kOlder; ++j) sum += static_cast<std::uint32_t>(olderCoef_[j] * older_[j]);
  return sum;
#endif
}

inline std::int16_t FrameFilter::Filter(std::int32_t x) {
  // Everything but a1 y[n-1] first, so that the newest output enters last.
  const std::uint32_t early = static_cast<std::uint32_t>(inputGain_) * static_cast<std::uint32_t>(x) - OlderTerms() -
                              static_cast<std::uint32_t>(nearGain_[1] * near_[1]);
  const std::uint32_t acc = early - static_cast<std::uint32_t>(nearGain_[0] * near_[0]);
  const std::int16_t y = AccumulatorToSample(static_cast<std::int32_t>(acc));
  // y[n-2] becomes the newest of the older outputs; the oldest drops out.
#if defined(__SSE2__)
  older_ = _mm_insert_epi16(_mm_slli_si128(older_, 2), near_[1], 0);
#else
  for (int j = kOlder - 1; j > 0; --j) older_[j] = older_[j - 1];
  older_[0] = near_[1];
#endif
  near_[1] = near_[0];
  near_[0] = y;
  return y;
}

inline void FrameFilter::HandBack(SynthesisFilter& filter, int samples) const {
  std::int16_t older[kLspOrder];
#if defined(__SSE2__)
  _mm_storeu_si128(reinterpret_cast<__m128i*>(older), older_);
#else
  for (int j = 0; j < kOlder; ++j) older[j] = static_cast<std::int16_t>(older_[j]);
#endif
  const int index = (filter.writeIndex_ - samples) & SynthesisFilter::kHistoryMask;
  const auto past = [&filter, index](int k) -> std::int16_t& {
    return filter.history_[(index + k) & SynthesisFilter::kHistoryMask];
  };
  for (int k = 1; k <= kNear; ++k) past(k) = static_cast<std::int16_t>(near_[k - 1]);
  for (int j = 0; j < kOlder; ++j) past(kNear + 1 + j) = older[j];
  filter.writeIndex_ = index;
}

}  // namespace velmora2

#endif

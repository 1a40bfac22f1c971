// SynthesisFilter: the eighth-order all-pole filter of one synthesis path.
#include "synth/synthesis_filter.h"

namespace velmora2 {

std::int16_t LimitedSample(std::int32_t acc) { return acc < 0 ? -32768 : 32767; }

void SynthesisFilter::Reset() {
  enabled_ = false;
  for (std::int16_t& c : coef_) c = 0;
  for (std::int16_t& h : history_) h = 0;
  writeIndex_ = 0;
}

void SynthesisFilter::Configure(int flags, const std::int16_t* lsp) {
  enabled_ = (flags & kFilterOn) != 0;
  // Independent of the on bit: flags 2 loads coefficients but leaves the filter off.
  if ((flags & kNewSpectrum) != 0) LspToLpc(lsp, coef_);
}

}  // namespace velmora2

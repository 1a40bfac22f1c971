// Shortening the pauses of a call.
#include "frontend/pause_shortening.h"

#include <cmath>

namespace velmora2 {
namespace frontend {

// Copies the spans in order into a new buffer, cutting those with a negative unit to their rounded
// share, and rewrites each span's start and length in place.
std::vector<std::int16_t> ShortenPauses(const std::vector<std::int16_t>& samples, std::vector<TimedSpan>& spans,
                                        double factor) {
  std::vector<std::int16_t> out;
  out.reserve(samples.size());
  for (TimedSpan& span : spans) {
    const std::size_t length =
        span.unit < 0 ? static_cast<std::size_t>(std::llround(span.length * factor)) : span.length;
    // The old start is read before it is overwritten below. At factor 0.4 a 1000-sample pause
    // keeps its first 400.
    const std::size_t begin = std::min(span.start, samples.size());
    const std::size_t end = std::min(begin + length, samples.size());
    span.start = out.size();
    span.length = length;
    out.insert(out.end(), samples.begin() + static_cast<std::ptrdiff_t>(begin),
               samples.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return out;
}

}  // namespace frontend
}  // namespace velmora2

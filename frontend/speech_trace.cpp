// The trace of a speech call.
#include "frontend/speech_trace.h"

#include "frontend/resampler.h"

namespace velmora2 {
namespace frontend {

// Writes one line of text per engine call, converting the 8000 Hz offsets to the output rate as it
// goes; a call without spans still gets its notation and range.
std::string TraceText(const std::vector<TracedCall>& calls, int rate) {
  std::string text;
  for (const TracedCall& call : calls) {
    text += call.notation + "\t" + std::to_string(OffsetAtRate(call.begin, rate)) + "-" +
            std::to_string(OffsetAtRate(call.end, rate)) + "\t";
    bool first = true;
    for (const TimedSpan& span : call.spans) {
      const std::size_t start = OffsetAtRate(span.start, rate);
      // Taken between two converted ends, so that adjoining spans still meet after rounding.
      const std::size_t length = OffsetAtRate(span.start + span.length, rate) - start;
      text += (first ? "" : " ") + (span.unit < 0 ? std::string("pause") : std::to_string(span.unit)) + "@" +
              std::to_string(start) + "+" + std::to_string(length);
      first = false;
    }
    text += "\n";
  }
  return text;
}

}  // namespace frontend
}  // namespace velmora2

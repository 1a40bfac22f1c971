// The trace of a speech call: what each engine call spoke, and when.
#ifndef VELMORA2_FRONTEND_SPEECH_TRACE_H
#define VELMORA2_FRONTEND_SPEECH_TRACE_H

#include <cstddef>
#include <string>
#include <vector>

#include "frontend/unit_timing.h"

namespace velmora2 {
namespace frontend {

// One engine call as it was spoken: the notation with its number tags as
// kana, the range of its samples in the output at 8000 Hz, and its units and
// pauses (their starts counted from the start of the output), empty when
// they are not known.
struct TracedCall {
  std::string notation;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::vector<TimedSpan> spans;
};

// The trace text, every sample offset at `rate`: per call one line
//   NOTATION<TAB>BEGIN-END<TAB>UNIT@START+LENGTH ...
// where UNIT is the unit's index in the voice's unit table, or "pause" for
// the silence after a breath group.
std::string TraceText(const std::vector<TracedCall>& calls, int rate);

}  // namespace frontend
}  // namespace velmora2

#endif

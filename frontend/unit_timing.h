// Where the samples of one engine call come from: its units and pauses, each
// with its first sample and its length, found by running the engine's own
// reading and prosody without rendering.
#ifndef VELMORA2_FRONTEND_UNIT_TIMING_H
#define VELMORA2_FRONTEND_UNIT_TIMING_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora2 {
namespace frontend {

// A run of samples of one call at 8000 Hz: a unit (its index in the voice's
// unit table) or, with unit -1, a pause of zero samples.
struct TimedSpan {
  int unit = -1;
  std::size_t start = 0;
  std::size_t length = 0;
};

// The spans of Velmora2_Synthe(sjis, speed, ..., voice) in playing order;
// they tile its samples from 0 to their end. `voice` null is the built-in
// voice. Returns 0 or the status the call itself would return for the text
// or the voice.
int TimeCall(const std::string& sjis, int speed, const std::uint8_t* voice, std::vector<TimedSpan>& spans);

}  // namespace frontend
}  // namespace velmora2

#endif

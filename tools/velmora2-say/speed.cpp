// The speed argument of velmora2-say.
#include "tools/velmora2-say/speed.h"

#include <algorithm>

namespace velmora2 {
namespace tools {

// Limits a speed to the range from kSlowestSpeed to the caller's fastest, and words a note when
// that changes it. Both functions use the same bounds and must keep doing so, or the note would
// misstate the spoken speed.
int SpokenSpeed(int speed, int fastest) { return std::clamp(speed, kSlowestSpeed, fastest); }

std::string SpeedNote(int speed, int fastest) {
  if (speed < kSlowestSpeed) {
    return "speed " + std::to_string(speed) + " is below " + std::to_string(kSlowestSpeed) +
           ": the library limits it and speaks at " + std::to_string(kSlowestSpeed);
  }
  if (speed > fastest) {
    return "speed " + std::to_string(speed) + " is above " + std::to_string(fastest) +
           ": the library limits it and speaks at " + std::to_string(fastest);
  }
  return std::string();
}

}  // namespace tools
}  // namespace velmora2

// The speed argument of velmora2-say.
#include "tools/velmora2-say/speed.h"

namespace velmora2 {
namespace tools {

std::string SpeedNote(int speed) {
  if (speed < kSlowestSpeed) {
    return "speed " + std::to_string(speed) + " is below " + std::to_string(kSlowestSpeed) +
           ": the library limits it and speaks at " + std::to_string(kSlowestSpeed);
  }
  if (speed > kFastestSpeed) {
    return "speed " + std::to_string(speed) + " is above " + std::to_string(kFastestSpeed) +
           ": the library limits it and speaks at " + std::to_string(kFastestSpeed);
  }
  return std::string();
}

}  // namespace tools
}  // namespace velmora2

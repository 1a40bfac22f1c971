// The speed argument: what velmora2-say accepts and what the library makes
// of it.
#ifndef VELMORA2_TOOLS_SAY_SPEED_H_
#define VELMORA2_TOOLS_SAY_SPEED_H_

#include <string>

#include "tools/common/speech.h"

namespace velmora2 {
namespace tools {

// The library reads the low 16 bits of the speed as an unsigned number, so
// the tool takes exactly the numbers that mean themselves there.
constexpr long kLowestSpeedArgument = 0;
constexpr long kHighestSpeedArgument = 65535;

// The fastest rate of the speech calls (velmora2_speech.h): the voice at
// kFastestSpeed with the pauses shortened.
constexpr int kFastestRate = 600;

// The speed the tool speaks at for `speed`: limited to 50..`fastest`
// (kFastestRate through the speech calls, kFastestSpeed without them).
int SpokenSpeed(int speed, int fastest);

// A note for a speed that is limited, such as "speed 20 is below 50: the
// library speaks at 50"; empty for a speed taken as it is.
std::string SpeedNote(int speed, int fastest);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SAY_SPEED_H_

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

// A note for a speed that the library limits, such as "speed 20 is below
// 50: the library speaks at 50"; empty for a speed it takes as it is.
std::string SpeedNote(int speed);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SAY_SPEED_H_

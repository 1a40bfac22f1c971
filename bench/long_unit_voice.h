// A caller voice whose units are long: the built-in voice with every unit's
// duration set to one value, its balance word made anew so that it loads.
#ifndef VELMORA2_BENCH_LONG_UNIT_VOICE_H
#define VELMORA2_BENCH_LONG_UNIT_VOICE_H

#include <cstdint>
#include <vector>

namespace velmora2 {
namespace bench {

std::vector<std::uint8_t> LongUnitVoice(int duration);

}  // namespace bench
}  // namespace velmora2

#endif

// Rates above the engine's fastest: the engine speaks at 300 and the pauses
// between breath groups are shortened.
#ifndef VELMORA2_FRONTEND_PAUSE_SHORTENING_H
#define VELMORA2_FRONTEND_PAUSE_SHORTENING_H

#include <cstdint>
#include <vector>

#include "frontend/unit_timing.h"

namespace velmora2 {
namespace frontend {

// The samples of one call with every pause span of `spans` (which tile them)
// cut to round(length * factor) samples, and `spans` moved to match. The
// units are left as they are.
std::vector<std::int16_t> ShortenPauses(const std::vector<std::int16_t>& samples, std::vector<TimedSpan>& spans,
                                        double factor);

}  // namespace frontend
}  // namespace velmora2

#endif

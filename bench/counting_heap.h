// A heap seam for the bench programs that counts what the library asks
// for: requests, bytes requested and the most bytes held at once.
#ifndef VELMORA2_BENCH_COUNTING_HEAP_H
#define VELMORA2_BENCH_COUNTING_HEAP_H

#include <cstddef>

namespace velmora2 {
namespace bench {

struct HeapCounts {
  std::size_t requests = 0;
  std::size_t bytesRequested = 0;
  std::size_t liveBytes = 0;
  std::size_t peakLiveBytes = 0;
};

// The counts since the last ResetHeapCounts (live bytes carry over; the
// peak starts again from them).
HeapCounts CurrentHeapCounts();
void ResetHeapCounts();

}  // namespace bench
}  // namespace velmora2

#endif

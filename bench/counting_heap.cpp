// The bench programs' heap seam, which counts the library's requests and bytes.
#include "bench/counting_heap.h"

#include <cstdlib>

#include "synth/heap.h"

namespace velmora2 {
namespace {

// Every block carries its size in front, so that a release can be counted.
// 16 bytes keep the caller's part aligned as malloc's own blocks are.
constexpr std::size_t kPrefix = 16;

bench::HeapCounts counts;

}  // namespace

void* AllocateBlock(std::size_t bytes) {
  ++counts.requests;
  counts.bytesRequested += bytes;
  auto* block = static_cast<unsigned char*>(std::malloc(bytes + kPrefix));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<std::size_t*>(block) = bytes;
  counts.liveBytes += bytes;
  if (counts.liveBytes > counts.peakLiveBytes) counts.peakLiveBytes = counts.liveBytes;
  return block + kPrefix;
}

void ReleaseBlock(void* block) {
  if (block == nullptr) return;
  unsigned char* start = static_cast<unsigned char*>(block) - kPrefix;
  counts.liveBytes -= *reinterpret_cast<std::size_t*>(start);
  std::free(start);
}

namespace bench {

HeapCounts CurrentHeapCounts() { return counts; }

void ResetHeapCounts() {
  counts.requests = 0;
  counts.bytesRequested = 0;
  counts.peakLiveBytes = counts.liveBytes;
}

}  // namespace bench
}  // namespace velmora2

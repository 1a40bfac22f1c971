/*
 * Backs the heap seam with malloc and free, using thread-local counters that the testing functions
 * reset and read.
 */
#include "tests/support/failing_heap.h"

#include <cstdlib>

#include "synth/heap.h"

namespace velmora2 {
namespace {

thread_local int requestCount = 0;
thread_local int failingRequest = 0;
thread_local int liveBlocks = 0;

}  // namespace

void* AllocateBlock(std::size_t bytes) {
  ++requestCount;
  // The count is already raised, so 2 refuses the second request and the third reaches malloc.
  if (requestCount == failingRequest) return nullptr;
  void* block = std::malloc(bytes);
  if (block != nullptr) ++liveBlocks;
  return block;
}

void ReleaseBlock(void* block) {
  if (block == nullptr) return;
  --liveBlocks;
  std::free(block);
}

namespace testing {

void FailAllocationNumber(int n) {
  // liveBlocks is not reset, since blocks taken earlier may still be held.
  requestCount = 0;
  failingRequest = n;
}

int AllocationCount() { return requestCount; }

int LiveBlocks() { return liveBlocks; }

}  // namespace testing
}  // namespace velmora2

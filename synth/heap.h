// The one seam through which the library takes memory from the heap.
//
// The library uses exactly three blocks per call (the text copy, the work
// area and the sample buffer) and takes every one of them through these two
// functions. The shared library links the malloc/free implementation in
// heap.cpp; the tests link their own implementation that can refuse the n-th
// request, so that every out-of-memory path can be exercised. The seam
// lives here beside the wave buffer, the lowest of the three blocks' users.
#ifndef VELMORA2_SYNTH_HEAP_H
#define VELMORA2_SYNTH_HEAP_H

#include <cstddef>

namespace velmora2 {

// Returns a block of `bytes` bytes, or null when none can be had.
void* AllocateBlock(std::size_t bytes);

// Releases a block returned by AllocateBlock; null is ignored.
void ReleaseBlock(void* block);

}  // namespace velmora2

#endif

// The production heap seam: malloc and free.
#include "synth/heap.h"

#include <cstdlib>

namespace velmora2 {

void* AllocateBlock(std::size_t bytes) { return std::malloc(bytes); }

void ReleaseBlock(void* block) { std::free(block); }

}  // namespace velmora2

/*
 * Routes the global new operators here through one counting wrapper over malloc that returns null
 * for a chosen allocation; the throwing forms turn that null into std::bad_alloc, and the deletes
 * pair with free.
 */
#include "tests/frontend/failing_new.h"

#include <cstdlib>
#include <new>

namespace velmora2 {
namespace testing {
namespace {

thread_local long count = 0;
thread_local long failing = 0;

void* Allocate(std::size_t size) {
  ++count;
  // The failed attempt is counted too: after FailNewNumber(3) the third call fails and the fourth
  // succeeds. count is at least 1 here, so 0 never matches.
  if (count == failing) return nullptr;
  // malloc(0) may return null, which would pass for a failure.
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void FailNewNumber(long n) {
  count = 0;
  failing = n;
}

long NewCount() { return count; }

}  // namespace testing
}  // namespace velmora2

void* operator new(std::size_t size) {
  void* block = velmora2::testing::Allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
// Forwarding counts an array once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return velmora2::testing::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return velmora2::testing::Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

// Test control of the library's heap seam. The tests link this
// implementation of AllocateBlock/ReleaseBlock instead of malloc/free: it
// counts requests and live blocks per thread and can refuse one request.
#ifndef VELMORA2_TESTS_SUPPORT_FAILING_HEAP_H
#define VELMORA2_TESTS_SUPPORT_FAILING_HEAP_H

namespace velmora2 {
namespace testing {

// Refuses the n-th request from now on (1 = the next one); 0 refuses none.
void FailAllocationNumber(int n);
// Requests made on this thread since the last FailAllocationNumber call.
int AllocationCount();
// Blocks taken on this thread and not yet released.
int LiveBlocks();

// Refuses the n-th request during its lifetime, then refuses none again.
class ScopedAllocationFailure {
 public:
  explicit ScopedAllocationFailure(int n) { FailAllocationNumber(n); }
  ~ScopedAllocationFailure() { FailAllocationNumber(0); }
  ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
  ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;
};

}  // namespace testing
}  // namespace velmora2

#endif

// A global operator new that can be told to fail: the allocation seam of
// the front end's memory test. Counts per thread.
#ifndef VELMORA2_TESTS_FRONTEND_FAILING_NEW_H
#define VELMORA2_TESTS_FRONTEND_FAILING_NEW_H

namespace velmora2 {
namespace testing {

// The n-th allocation from now on (1 = the next) throws std::bad_alloc;
// 0 fails none.
void FailNewNumber(long n);
// Allocations on this thread since the last FailNewNumber.
long NewCount();

}  // namespace testing
}  // namespace velmora2

#endif

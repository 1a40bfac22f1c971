// Running the same work on several threads, with std::thread or, in the
// Windows build (whose MinGW runtime has no std::thread), with the Windows
// API.
#ifndef VELMORA2_TOOLS_COMMON_WORKER_THREADS_H_
#define VELMORA2_TOOLS_COMMON_WORKER_THREADS_H_

#include <functional>

namespace velmora2 {
namespace tools {

// Runs `work` on `count` threads at once and returns when all have
// returned. While they run, `wait` is called on the calling thread about
// five times a second (for a progress display); it may be empty.
void RunOnThreads(int count, const std::function<void()>& work, const std::function<void()>& wait);

// The number of processor cores (at least 1).
int CoreCount();

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_WORKER_THREADS_H_

// Running the same work on several threads, also in the Windows build.
#include "tools/common/worker_threads.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace velmora2 {
namespace tools {

namespace {

constexpr int kWaitMilliseconds = 200;

#ifdef _WIN32
DWORD WINAPI RunWork(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return 0;
}
#endif

}  // namespace

#ifdef _WIN32
void RunOnThreads(int count, const std::function<void()>& work, const std::function<void()>& wait) {
  std::vector<HANDLE> threads;
  for (int i = 0; i < count; ++i) {
    HANDLE thread = CreateThread(nullptr, 0, RunWork, const_cast<std::function<void()>*>(&work), 0, nullptr);
    // Without a thread the work still gets done by those that started, or
    // here when none did.
    if (thread != nullptr) threads.push_back(thread);
  }
  if (threads.empty()) {
    work();
    return;
  }
  // WaitForMultipleObjects takes at most MAXIMUM_WAIT_OBJECTS handles;
  // wait for them one at a time.
  for (HANDLE thread : threads) {
    while (WaitForSingleObject(thread, kWaitMilliseconds) == WAIT_TIMEOUT) {
      if (wait) wait();
    }
    CloseHandle(thread);
  }
}

int CoreCount() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}
#else
void RunOnThreads(int count, const std::function<void()>& work, const std::function<void()>& wait) {
  std::mutex mutex;
  std::condition_variable finished;
  int running = count;
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    threads.emplace_back([&] {
      work();
      const std::lock_guard<std::mutex> lock(mutex);
      if (--running == 0) finished.notify_one();
    });
  }
  // Woken as the last thread ends, so that a short batch ends at once.
  std::unique_lock<std::mutex> lock(mutex);
  while (!finished.wait_for(lock, std::chrono::milliseconds(kWaitMilliseconds), [&] { return running == 0; })) {
    lock.unlock();
    if (wait) wait();
    lock.lock();
  }
  lock.unlock();
  for (std::thread& thread : threads) thread.join();
}

int CoreCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}
#endif

}  // namespace tools
}  // namespace velmora2

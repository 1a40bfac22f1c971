// How many syntheses run at once and how many may wait.
#include "tools/velmora2-server/synthesis_gate.h"

namespace velmora2 {
namespace server {

// Counts running and waiting callers under one mutex; each Enter that returns kAdmitted needs one
// Leave, which gives the slot back and wakes a waiter.
SynthesisGate::SynthesisGate(int workers, int queueBound, std::chrono::milliseconds maxWait)
    : workers_(workers), queueBound_(queueBound), maxWait_(maxWait) {}

SynthesisGate::Entry SynthesisGate::Enter() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (running_ < workers_ && waiting_ == 0) {
    ++running_;
    return Entry::kAdmitted;
  }
  // With a bound of 0 nobody waits: a caller finding every worker busy is refused at once.
  if (waiting_ >= queueBound_) return Entry::kQueueFull;
  ++waiting_;
  // Waiting releases the mutex, so Leave can lower running_; the predicate filters spurious
  // wakeups.
  const bool free = freed_.wait_for(lock, maxWait_, [this] { return running_ < workers_; });
  --waiting_;
  if (!free) return Entry::kTimedOut;
  ++running_;
  return Entry::kAdmitted;
}

void SynthesisGate::Leave() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --running_;
  }
  // One slot came free, so one waiter is enough.
  freed_.notify_one();
}

SynthesisGate::Load SynthesisGate::Current() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return Load{running_, waiting_};
}

}  // namespace server
}  // namespace velmora2

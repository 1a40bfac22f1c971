// How many syntheses run at once and how many may wait: at most `workers`
// run (one per core by default); up to `queueBound` more wait, each for at
// most `maxWait`; one more is turned away at once.
#ifndef VELMORA2_TOOLS_SERVER_SYNTHESIS_GATE_H_
#define VELMORA2_TOOLS_SERVER_SYNTHESIS_GATE_H_

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace velmora2 {
namespace server {

class SynthesisGate {
 public:
  SynthesisGate(int workers, int queueBound, std::chrono::milliseconds maxWait);

  enum class Entry { kAdmitted, kQueueFull, kTimedOut };
  // Blocks until a worker is free, the queue is full or the wait times out.
  // Every kAdmitted must be matched by one Leave.
  Entry Enter();
  void Leave();

  struct Load {
    int running;
    int waiting;
  };
  Load Current() const;

 private:
  const int workers_;
  const int queueBound_;
  const std::chrono::milliseconds maxWait_;
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  int running_ = 0;
  int waiting_ = 0;
};

// Holds a worker for one scope.
class GateTicket {
 public:
  explicit GateTicket(SynthesisGate& gate) : gate_(gate), entry_(gate.Enter()) {}
  ~GateTicket() {
    if (entry_ == SynthesisGate::Entry::kAdmitted) gate_.Leave();
  }
  GateTicket(const GateTicket&) = delete;
  GateTicket& operator=(const GateTicket&) = delete;
  SynthesisGate::Entry entry() const { return entry_; }

 private:
  SynthesisGate& gate_;
  const SynthesisGate::Entry entry_;
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_SYNTHESIS_GATE_H_

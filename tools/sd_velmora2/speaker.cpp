// The speaking thread.
#include "tools/sd_velmora2/speaker.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>

#include <pthread.h>

namespace velmora2 {
namespace sd_module {
namespace {

// The marks speech-dispatcher inserts itself, where it can resume a paused
// message.
constexpr const char* kResumableMark = "__spd_";

bool Resumable(const char* mark) { return std::strncmp(mark, kResumableMark, std::strlen(kResumableMark)) == 0; }

}  // namespace

Speaker::Speaker(ModuleOutput& output, int blockMilliseconds)
    : output_(output), blockMilliseconds_(blockMilliseconds) {
  // The thread takes no signals: they are the main thread's.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  thread_ = std::thread(&Speaker::Run, this);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

Speaker::~Speaker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
  Velmora2Speech_Free(next_);
}

void Speaker::Speak(Velmora2Speech* speech) {
  std::unique_lock<std::mutex> lock(mutex_);
  // speech-dispatcher sends a message only after the end of the one before
  // has been reported; the thread may still be finishing its last line.
  changed_.wait(lock, [this] { return !speaking_; });
  next_ = speech;
  speaking_ = true;
  stop_ = false;
  pause_ = false;
  lock.unlock();
  changed_.notify_all();
}

void Speaker::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (speaking_) stop_ = true;
  }
  changed_.notify_all();
}

void Speaker::Pause() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (speaking_) pause_ = true;
}

bool Speaker::Busy() {
  std::lock_guard<std::mutex> lock(mutex_);
  return speaking_;
}

void Speaker::Run() {
  for (;;) {
    Velmora2Speech* speech = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return quit_ || next_ != nullptr; });
      if (quit_) return;
      speech = next_;
      next_ = nullptr;
    }
    const Ending ending = SpeakOne(speech);
    Velmora2Speech_Free(speech);
    output_.Lines(ending == Ending::kEnd ? "702 END" : ending == Ending::kStop ? "703 STOP" : "704 PAUSE");
    {
      std::lock_guard<std::mutex> lock(mutex_);
      speaking_ = false;
    }
    changed_.notify_all();
  }
}

Speaker::Ending Speaker::SpeakOne(const Velmora2Speech* speech) {
  std::size_t count = 0;
  const std::int16_t* samples = Velmora2Speech_Samples(speech, &count);
  const int rate = Velmora2Speech_SampleRate(speech);
  const std::size_t block = std::max<std::size_t>(1, static_cast<std::size_t>(rate) * blockMilliseconds_ / 1000);
  const std::size_t marks = Velmora2Speech_MarkCount(speech);
  output_.Lines("701 BEGIN");
  std::size_t position = 0;
  std::size_t mark = 0;
  for (;;) {
    bool pauseHere = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return Ending::kStop;
      pauseHere = pause_;
    }
    // The marks at this place, then the audio up to the next mark.
    for (; mark < marks && Velmora2Speech_MarkOffset(speech, mark) <= position; ++mark) {
      const char* name = Velmora2Speech_MarkName(speech, mark);
      output_.Mark(name);
      if (pauseHere && Resumable(name)) return Ending::kPause;
    }
    if (position >= count) return Ending::kEnd;
    std::size_t end = std::min(count, position + block);
    if (mark < marks) end = std::min(end, std::max(position + 1, Velmora2Speech_MarkOffset(speech, mark)));
    if (!output_.Audio(samples + position, end - position, rate)) return Ending::kStop;
    position = end;
  }
}

}  // namespace sd_module
}  // namespace velmora2

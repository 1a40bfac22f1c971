// The speaking thread: sends a rendered message to speech-dispatcher in
// short blocks of audio, each index mark between the audio before it and
// the audio after it, framed by the BEGIN event and one of END, STOP or
// PAUSE. The daemon plays the audio and reports each mark when its place
// is played.
#ifndef VELMORA2_SD_VELMORA2_SPEAKER_H_
#define VELMORA2_SD_VELMORA2_SPEAKER_H_

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "tools/sd_velmora2/module_output.h"
#include "velmora2_speech.h"

namespace velmora2 {
namespace sd_module {

class Speaker {
 public:
  // `blockMilliseconds`: the length of audio in one AUDIO event.
  Speaker(ModuleOutput& output, int blockMilliseconds);
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Speaks `speech` (taking it over) once the message before has ended.
  void Speak(Velmora2Speech* speech);
  // Ends the message at the next block: the STOP event follows at once.
  // Nothing happens when no message is being spoken.
  void Stop();
  // Ends the message after the next mark that speech-dispatcher placed
  // (a name beginning "__spd_"), where it can resume; with none left it
  // ends as usual.
  void Pause();
  // True while a message is being spoken.
  bool Busy();

 private:
  enum class Ending { kEnd, kStop, kPause };
  void Run();
  Ending SpeakOne(const Velmora2Speech* speech);

  ModuleOutput& output_;
  const int blockMilliseconds_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Velmora2Speech* next_ = nullptr;  // the message handed over, until the thread takes it
  bool speaking_ = false;
  bool stop_ = false;
  bool pause_ = false;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace sd_module
}  // namespace velmora2

#endif  // VELMORA2_SD_VELMORA2_SPEAKER_H_

// velmora2-say --play.
#include "tools/velmora2-say/playback.h"

#ifdef VELMORA2_SAY_PULSEAUDIO
#include <pulse/error.h>
#include <pulse/simple.h>
#endif

namespace velmora2 {
namespace tools {

namespace {
// Plays a finished WAV image by skipping its fixed-size header and handing the samples to
// PulseAudio. The sample format is set here and the rate comes from the caller; the header is not
// read, so the image must match both. A build without VELMORA2_SAY_PULSEAUDIO gets a PlayWav that
// only reports an error.
constexpr std::size_t kWavHeaderBytes = 44;
}  // namespace

#ifdef VELMORA2_SAY_PULSEAUDIO

bool PlayWav(const std::vector<std::uint8_t>& wav, int rate, std::string& error) {
  pa_sample_spec format;
  format.format = PA_SAMPLE_S16LE;
  format.rate = static_cast<std::uint32_t>(rate);
  format.channels = 1;
  int code = 0;
  pa_simple* stream =
      pa_simple_new(nullptr, "velmora2-say", PA_STREAM_PLAYBACK, nullptr, "speech", &format, nullptr, nullptr, &code);
  if (stream == nullptr) {
    error = std::string("--play: cannot reach the sound server: ") + pa_strerror(code);
    return false;
  }
  // The sizes are unsigned: without this test an image shorter than the header would wrap to a
  // huge count.
  const std::size_t bytes = wav.size() > kWavHeaderBytes ? wav.size() - kWavHeaderBytes : 0;
  // Draining waits for the queued sound, whose end could be lost if the stream were freed first.
  const bool played = (bytes == 0 || pa_simple_write(stream, wav.data() + kWavHeaderBytes, bytes, &code) >= 0) &&
                      pa_simple_drain(stream, &code) >= 0;
  if (!played) error = std::string("--play: ") + pa_strerror(code);
  pa_simple_free(stream);
  return played;
}

#else

bool PlayWav(const std::vector<std::uint8_t>&, int, std::string& error) {
  error = "--play: this velmora2-say was built without PulseAudio (Debian: libpulse-dev)";
  return false;
}

#endif

}  // namespace tools
}  // namespace velmora2

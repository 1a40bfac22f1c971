// velmora2-say --play: the speech on the default audio device, through
// PulseAudio's simple API, where the build has it.
#ifndef VELMORA2_TOOLS_SAY_PLAYBACK_H_
#define VELMORA2_TOOLS_SAY_PLAYBACK_H_

#include <cstdint>
#include <string>
#include <vector>

namespace velmora2 {
namespace tools {

// Plays the samples of the WAV image `wav` (44-byte header, 16-bit mono at
// `rate`) and waits until they are played. False with `error` when there is
// no sound server or the build has no playback.
bool PlayWav(const std::vector<std::uint8_t>& wav, int rate, std::string& error);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SAY_PLAYBACK_H_

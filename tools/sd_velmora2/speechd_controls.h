// The voice settings speech-dispatcher sends before each message (SET) and
// what they mean for the library's controls.
//
// speech-dispatcher's rate, pitch and volume run from -100 to 100. Rate 0
// is the library's normal speed, 100 six times it (600 %, the fastest the
// library speaks, which screen reader users reach for) and -100 half of it;
// in between the speed grows geometrically, so that each step of the
// client's scale changes the speed by the same factor. Pitch moves the
// voice by up to an octave's half either way. Volume 100 (speech-
// dispatcher's default) is the samples as rendered, -100 silence.
#ifndef VELMORA2_SD_VELMORA2_SPEECHD_CONTROLS_H_
#define VELMORA2_SD_VELMORA2_SPEECHD_CONTROLS_H_

#include <string>

namespace velmora2 {
namespace sd_module {

struct SpeechdControls {
  int rate = 0;
  int pitch = 0;
  int volume = 100;
  std::string voice;     // synthesis_voice: a name from LIST VOICES; empty for the configured default
  std::string language;  // recorded only: every voice speaks Japanese
};

// Applies one "name=value" line of a SET block. Settings that do not
// change this synthesizer's speech (punctuation and spelling modes, capital
// letters, the voice type, pitch range) are accepted and ignored. False for
// a number that is not an integer; values beyond -100..100 are limited.
bool ApplySetting(const std::string& name, const std::string& value, SpeechdControls& controls);

int RatePercent(int rate);
double PitchSemitones(int pitch);
int VolumePercent(int volume);

}  // namespace sd_module
}  // namespace velmora2

#endif  // VELMORA2_SD_VELMORA2_SPEECHD_CONTROLS_H_

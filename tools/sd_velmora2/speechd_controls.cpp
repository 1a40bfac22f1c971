// speech-dispatcher's voice settings in the library's units.
#include "tools/sd_velmora2/speechd_controls.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace velmora2 {
namespace sd_module {
namespace {

// Turns the text of one speech-dispatcher setting into a field of SpeechdControls, and those
// fields into the library's units. Numbers are limited once, as they are read, so the conversions
// below rely on -100..100 and do not check again.
constexpr int kScale = 100;             // speech-dispatcher's settings run from -kScale to kScale
constexpr double kFastestFactor = 6.0;  // rate kScale: 600 % of normal speed
constexpr double kSlowestFactor = 0.5;  // rate -kScale: 50 %
constexpr double kPitchReach = 6.0;     // semitones at pitch kScale

bool ReadSetting(const std::string& value, int& number) {
  char* end = nullptr;
  errno = 0;
  const long read = std::strtol(value.c_str(), &end, 10);
  // A refused value, such as "", "12x" or a number too large for long, leaves the old setting in
  // place.
  if (value.empty() || errno != 0 || *end != '\0') return false;
  number = static_cast<int>(std::clamp<long>(read, -kScale, kScale));
  return true;
}

}  // namespace

bool ApplySetting(const std::string& name, const std::string& value, SpeechdControls& controls) {
  if (name == "rate") return ReadSetting(value, controls.rate);
  if (name == "pitch") return ReadSetting(value, controls.pitch);
  if (name == "volume") return ReadSetting(value, controls.volume);
  if (name == "synthesis_voice") {
    // An empty name selects the configured default voice.
    controls.voice = value == "NULL" ? std::string() : value;
  } else if (name == "language") {
    controls.language = value == "NULL" ? std::string() : value;
  }
  return true;
}

int RatePercent(int rate) {
  const double extreme = rate >= 0 ? kFastestFactor : kSlowestFactor;
  // Rate 50 gives 100 * 6^0.5 = 245 and rate -50 gives 100 * 0.5^0.5 = 71; both branches meet at
  // 100 for rate 0.
  return static_cast<int>(std::lround(100.0 * std::pow(extreme, std::abs(rate) / static_cast<double>(kScale))));
}

double PitchSemitones(int pitch) { return kPitchReach * pitch / kScale; }

// Volume 0 gives 100 * 100 / 200 = 50.
int VolumePercent(int volume) { return (volume + kScale) * 100 / (2 * kScale); }

}  // namespace sd_module
}  // namespace velmora2

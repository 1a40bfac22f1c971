// The values of the SSML attributes of pauses and prosody.
#include "frontend/ssml_values.h"

#include <cmath>
#include <cstddef>

namespace velmora2 {
namespace frontend {
namespace {

// A word of an attribute and what it stands for.
struct Level {
  const char* word;
  double value;
};

// <break strength>: the pause marks of the notation give the middle of the
// scale ("、" 250 ms, "。" 500 ms at normal speed).
const Level kBreakStrengths[] = {
    {"none", 0}, {"x-weak", 80}, {"weak", 150}, {"medium", 250}, {"strong", 500}, {"x-strong", 1000},
};
// <prosody rate>: factors of the caller's rate.
const Level kRates[] = {
    {"x-slow", 0.5}, {"slow", 0.75}, {"medium", 1.0}, {"fast", 1.5}, {"x-fast", 2.0}, {"default", 1.0},
};
// <prosody pitch>: semitones from the caller's pitch.
const Level kPitches[] = {
    {"x-low", -6}, {"low", -3}, {"medium", 0}, {"high", 3}, {"x-high", 6}, {"default", 0},
};
// <prosody volume>: factors of the caller's volume.
const Level kVolumes[] = {
    {"silent", 0},    {"x-soft", 0.25}, {"soft", 0.5},     {"medium", 1.0},
    {"loud", 1.5},    {"x-loud", 2.0},  {"default", 1.0},
};

// <emphasis level>: a little slower, louder and higher when strong.
struct Emphasis {
  const char* level;
  double rate;
  double volume;
  double pitch;
};
const Emphasis kEmphases[] = {
    {"strong", 0.9, 1.4, 1.0},
    {"moderate", 0.95, 1.2, 0.5},
    {"none", 1.0, 1.0, 0.0},
    {"reduced", 1.05, 0.8, -0.5},
};

template <std::size_t N>
bool FindLevel(const Level (&levels)[N], const std::string& word, double& value) {
  for (const Level& level : levels) {
    if (word == level.word) {
      value = level.value;
      return true;
    }
  }
  return false;
}

// A number with an optional sign and decimal part ("12", "+1.5", "-.5")
// followed by exactly `unit`. sign receives -1, 0 (none) or +1.
bool ParseNumber(const std::string& value, const char* unit, double& number, int& sign) {
  std::size_t i = 0;
  sign = 0;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
    sign = value[i] == '-' ? -1 : 1;
    ++i;
  }
  double whole = 0;
  std::size_t digits = 0;
  while (i < value.size() && value[i] >= '0' && value[i] <= '9') {
    whole = whole * 10 + (value[i] - '0');
    ++i;
    ++digits;
  }
  if (i < value.size() && value[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') {
      whole += (value[i] - '0') * scale;
      scale /= 10;
      ++i;
      ++digits;
    }
  }
  if (digits == 0 || value.compare(i, std::string::npos, unit) != 0) return false;
  number = sign < 0 ? -whole : whole;
  return std::isfinite(number);
}

// A percentage: "150%" multiplies, "+20%" and "-20%" add to one.
bool ParsePercentFactor(const std::string& value, double& factor) {
  double number = 0;
  int sign = 0;
  if (!ParseNumber(value, "%", number, sign)) return false;
  factor = sign == 0 ? number / 100 : 1 + number / 100;
  return factor >= 0;
}

double Limit(double value, double low, double high) { return value < low ? low : value > high ? high : value; }

// The current control times a factor, the factor kept finite so that
// silence (0) times it stays silence.
double Times(double current, double factor) { return current * Limit(factor, 0, 1e6); }

}  // namespace

bool ParseBreakTime(const std::string& value, int& milliseconds, bool& limited) {
  double number = 0;
  int sign = 0;
  double scale = 0;
  if (ParseNumber(value, "ms", number, sign)) {
    scale = 1;
  } else if (ParseNumber(value, "s", number, sign)) {
    scale = 1000;
  } else {
    return false;
  }
  if (sign != 0) return false;
  const double length = number * scale;
  limited = length > kMaxBreakMilliseconds;
  milliseconds = limited ? kMaxBreakMilliseconds : static_cast<int>(std::lround(length));
  return true;
}

bool BreakStrengthMilliseconds(const std::string& value, int& milliseconds) {
  double length = 0;
  if (!FindLevel(kBreakStrengths, value, length)) return false;
  milliseconds = static_cast<int>(length);
  return true;
}

bool ParseRate(const std::string& value, double current, double& out) {
  double factor = 0;
  int sign = 0;
  if (FindLevel(kRates, value, out)) return true;
  if (ParsePercentFactor(value, factor) || (ParseNumber(value, "", factor, sign) && sign == 0)) {
    if (factor <= 0) return false;
    out = Times(current, factor);
    return true;
  }
  return false;
}

bool ParsePitch(const std::string& value, double current, double& out) {
  double number = 0;
  int sign = 0;
  if (FindLevel(kPitches, value, out)) return true;
  if (ParseNumber(value, "st", number, sign)) {
    out = current + number;
    return true;
  }
  double factor = 0;
  if (ParsePercentFactor(value, factor) && factor > 0) {
    out = current + 12 * std::log2(factor);
    return true;
  }
  if (ParseNumber(value, "Hz", number, sign)) {
    const double hz = sign == 0 ? number : kReferencePitchHz + number;
    if (hz <= 0) return false;
    const double semitones = 12 * std::log2(hz / kReferencePitchHz);
    out = sign == 0 ? semitones : current + semitones;
    return true;
  }
  return false;
}

bool ParseVolume(const std::string& value, double current, double& out) {
  double number = 0;
  int sign = 0;
  if (FindLevel(kVolumes, value, out)) return true;
  if (ParseNumber(value, "dB", number, sign)) {
    out = Times(current, std::pow(10.0, number / 20));
    return true;
  }
  double factor = 0;
  if (ParsePercentFactor(value, factor)) {
    out = Times(current, factor);
    return true;
  }
  return false;
}

bool ApplyEmphasis(const std::string& level, RelativeControls& controls) {
  for (const Emphasis& emphasis : kEmphases) {
    if (level == emphasis.level) {
      controls.rate *= emphasis.rate;
      controls.volume *= emphasis.volume;
      controls.pitch += emphasis.pitch;
      return true;
    }
  }
  return false;
}

bool LimitControls(RelativeControls& controls) {
  const RelativeControls before = controls;
  controls.rate = Limit(controls.rate, kMinRate, kMaxRate);
  controls.volume = Limit(controls.volume, 0, kMaxVolume);
  controls.pitch = Limit(controls.pitch, -kMaxPitchSemitones, kMaxPitchSemitones);
  return controls.rate != before.rate || controls.volume != before.volume || controls.pitch != before.pitch;
}

}  // namespace frontend
}  // namespace velmora2

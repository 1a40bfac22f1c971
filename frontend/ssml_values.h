// The values of the SSML attributes that change how a document is said:
// pause lengths, and the rate, pitch and volume of <prosody> and
// <emphasis>, read relative to the controls around the element.
#ifndef VELMORA2_FRONTEND_SSML_VALUES_H
#define VELMORA2_FRONTEND_SSML_VALUES_H

#include <string>

#include "frontend/speech_piece.h"

namespace velmora2 {
namespace frontend {

// The longest pause a <break> makes; a longer time is cut to it.
constexpr int kMaxBreakMilliseconds = 10000;

// The pauses between sentences (<s>) and paragraphs (<p>).
constexpr int kSentencePauseMilliseconds = 500;
constexpr int kParagraphPauseMilliseconds = 800;

// The bounds the controls are kept within, whatever the nesting: a factor
// of the caller's rate and volume, semitones added to the caller's pitch.
constexpr double kMinRate = 0.1;
constexpr double kMaxRate = 10.0;
constexpr double kMaxVolume = 10.0;
constexpr double kMaxPitchSemitones = 24.0;

// The pitch that forms in Hz are measured against: the built-in voice's
// base pitch.
constexpr double kReferencePitchHz = 217.0;

// "300ms", "1.5s": the length in milliseconds (rounded; at most
// kMaxBreakMilliseconds, `limited` set when cut). False for anything else.
bool ParseBreakTime(const std::string& value, int& milliseconds, bool& limited);
// "none" .. "x-strong": the length of the pause. False for another word.
bool BreakStrengthMilliseconds(const std::string& value, int& milliseconds);

// The three prosody attributes. Each reads `value` against `current` (the
// controls in force around the element) into `out`; false when the value
// is not one of the forms accepted.
//   rate:   x-slow .. x-fast, default (a factor of the caller's rate),
//           "150%" or "1.5" (times the current rate), "+20%", "-20%".
//   pitch:  x-low .. x-high, default (semitones from the caller's pitch),
//           "+2st", "-1.5st", "+10%", "-10%", "110%", "+20Hz", "-20Hz"
//           (relative to the current pitch, a percentage of its frequency;
//           Hz measured at kReferencePitchHz), "180Hz" (kReferencePitchHz
//           moved to 180 Hz).
//   volume: silent .. x-loud, default (a factor of the caller's volume),
//           "+6dB", "-3dB", "50%" (times the current volume), "+10%", "-10%".
bool ParseRate(const std::string& value, double current, double& out);
bool ParsePitch(const std::string& value, double current, double& out);
bool ParseVolume(const std::string& value, double current, double& out);

// <emphasis level>: "strong", "moderate" (the default), "none", "reduced"
// applied to `controls`. False for another level.
bool ApplyEmphasis(const std::string& level, RelativeControls& controls);

// Keeps the controls within the bounds above; true when one was moved.
bool LimitControls(RelativeControls& controls);

}  // namespace frontend
}  // namespace velmora2

#endif

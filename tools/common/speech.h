// One call of the library on a phonetic text, and, when the text is what
// failed, the character where it failed.
#ifndef VELMORA2_TOOLS_COMMON_SPEECH_H_
#define VELMORA2_TOOLS_COMMON_SPEECH_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/shift_jis.h"

namespace velmora2 {
namespace tools {

// The speed the library speaks at unless told otherwise, and the range it
// limits other speeds to (velmora2.h: "limited to 50..300").
constexpr int kNormalSpeed = 100;
constexpr int kSlowestSpeed = 50;
constexpr int kFastestSpeed = 300;

struct Speech {
  int status = 0;                 // the library's status; 0 on success
  std::vector<std::uint8_t> wav;  // the WAV image on success
  // For a status that the text causes: the 0-based index of the character
  // at which reading failed, and, when that character closes a tag, the
  // index of the tag's "<". kNoCharacter otherwise.
  static constexpr std::size_t kNoCharacter = static_cast<std::size_t>(-1);
  std::size_t character = kNoCharacter;
  std::size_t tagStart = kNoCharacter;
};

// True for the statuses that come from the text rather than from memory or
// the voice image.
bool IsTextStatus(int status);

// Synthesizes `text` with the library. `voice` is a voice image (a buffer
// the loader may read anywhere, see PaddedForLoader) or null for the
// built-in voice. On a text status the failing character is found through
// the library itself: the shortest prefix of the text, in whole characters,
// that fails with the same status (found by bisection, so a few more calls
// on parts of the text), or for an unclosed tag the "<" that has no ">"
// after it.
Speech Speak(const ShiftJisText& text, int speed, const std::uint8_t* voice);

// The failure `status` of `text` at its 0-based character `character`
// (Speech::kNoCharacter when not known), with the tag's "<" when that
// character closes a tag.
Speech FailureAt(int status, std::size_t character, const ShiftJisText& text);

// "status 105 at character 7 (\"ヴ\"): <meaning>", or "status 1000: <meaning>"
// when no character is known.
std::string DescribeFailure(const Speech& speech, const ShiftJisText& text);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_SPEECH_H_

// velmora2-say's calls of the speech library (velmora2_speech.h): one
// utterance rendered with the controls. Builds without the text front end
// (and so without the speech library) speak phonetic text with the engine
// alone, at the speed only.
#ifndef VELMORA2_TOOLS_SAY_CONTROLLED_SPEECH_H_
#define VELMORA2_TOOLS_SAY_CONTROLLED_SPEECH_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/shift_jis.h"
#include "tools/common/speech.h"

struct Velmora2Frontend;

namespace velmora2 {
namespace tools {

// True where the build has the speech library.
bool HaveSpeechControls();

struct SpeechControls {
  int speed = 100;  // 50..600 through the speech library
  int pitch = 0;
  int volume = 100;
  int sampleRate = 8000;
  const std::uint8_t* voice = nullptr;  // null for the built-in voice
  std::size_t voiceSize = 0;
};

// What the speech library says beside the sound.
struct SpeechDetails {
  std::size_t clipped = 0;
  std::string trace;
  std::vector<std::string> warnings;
  // SSML: where a fault lies (0 when not known) and the library's message.
  std::size_t line = 0;
  std::size_t column = 0;
  std::string message;
  // The library refused a control (for example a sample rate this build
  // cannot make); `message` says which.
  bool badControl = false;
};

// Speaks one utterance of phonetic text; on a text status `character` (and
// `tagStart`) say where, as Speak does. `details` may be null.
Speech SpeakPhonetic(const ShiftJisText& text, const SpeechControls& controls, SpeechDetails* details);

enum class DocumentKind { kText, kSsml };

// Speaks ordinary Japanese text or an SSML document (UTF-8) through the
// speech library; `frontend` may be null for SSML that needs no text
// analysis. On a status of the front end or the SSML reader,
// `details.message` is the line to print (for example "text front end:
// status 3002: the text is not valid UTF-8 (at byte 7)" or "SSML: line 2,
// column 5: status 3009: ..."); for an engine status it is empty. Builds
// without the library fail with status -1.
Speech SpeakDocument(Velmora2Frontend* frontend, DocumentKind kind, const std::string& input,
                     const SpeechControls& controls, SpeechDetails& details);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SAY_CONTROLLED_SPEECH_H_

// What the -v argument of velmora2-say names.
#ifndef VELMORA2_TOOLS_SAY_VOICE_CHOICE_H_
#define VELMORA2_TOOLS_SAY_VOICE_CHOICE_H_

#include <string>

namespace velmora2 {
namespace tools {

struct VoiceChoice {
  bool builtIn = false;
  std::string path;   // the voice file, when not built in
  std::string error;  // set when the argument names nothing usable
};

// "default" is the built-in voice. An argument containing '/' or ending in
// ".voice" is a file path. Anything else must be a plain name (letters,
// digits, '-' and '_') and means voiceFolder/NAME.voice, so that a name never
// reaches outside the voice folder.
VoiceChoice ChooseVoice(const std::string& argument, const std::string& voiceFolder);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SAY_VOICE_CHOICE_H_

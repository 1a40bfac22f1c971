// What a voice argument (velmora2-say -v, a server request's voice) names,
// and where named voices are found.
#ifndef VELMORA2_TOOLS_COMMON_VOICE_CHOICE_H_
#define VELMORA2_TOOLS_COMMON_VOICE_CHOICE_H_

#include <string>
#include <vector>

namespace velmora2 {
namespace tools {

struct VoiceChoice {
  bool builtIn = false;
  bool byPath = false;  // the argument was a file path, not a name
  std::string path;     // the voice file, when not built in
  std::string error;    // set when the argument names nothing usable
};

// "default" is the built-in voice. An argument containing '/' (or '\' on
// Windows) or ending in ".voice" is a file path. Anything else must be a
// plain name (letters, digits, '-' and '_') and means FOLDER/NAME.voice in
// the first of `folders` that holds it, so that a name never reaches
// outside the voice folders; when none holds it the error lists where it
// was looked for.
VoiceChoice ChooseVoice(const std::string& argument, const std::vector<std::string>& folders);

// The folders that named voices are looked up in, in order: the folder in
// the environment variable VELMORA2_VOICES when it is set, the installed
// voices beside the program (PREFIX/share/velmora2/voices for a program in
// PREFIX/bin, with the install directories of the build), and, for a
// program that is not installed there, the folder the tools were
// configured with (`builtFolder`, the project's voices/ folder in a build
// tree). Only folders that exist are listed.
std::vector<std::string> VoiceFolders(const std::string& builtFolder);

struct NamedVoice {
  std::string name;
  std::string path;
};

// Every NAME.voice in `folders` but default.voice, sorted by name; a name
// found in an earlier folder hides the same name in later ones.
std::vector<NamedVoice> ListVoices(const std::vector<std::string>& folders);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_VOICE_CHOICE_H_

/*
 * Sorts a voice argument into the built-in voice, a file path or a name in the voice folder, by
 * its spelling alone; whether the file exists is not checked.
 */
#include "tools/velmora2-say/voice_choice.h"

namespace velmora2 {
namespace tools {
namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  // The size test comes first because the unsigned subtraction would wrap for a shorter text.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '-' && c != '_') return false;
  }
  return true;
}

}  // namespace

VoiceChoice ChooseVoice(const std::string& argument, const std::string& voiceFolder) {
  VoiceChoice choice;
  // The order matters: "default" would also pass as a plain name. "default.voice" is a path, and
  // "anna" becomes voiceFolder/anna.voice.
  if (argument == "default") {
    choice.builtIn = true;
  } else if (argument.find('/') != std::string::npos || EndsWith(argument, ".voice")) {
    choice.path = argument;
  } else if (IsPlainName(argument)) {
    choice.path = voiceFolder + "/" + argument + ".voice";
  } else {
    choice.error = "\"" + argument + "\" is neither a voice name (letters, digits, - and _) nor a path";
  }
  return choice;
}

}  // namespace tools
}  // namespace velmora2

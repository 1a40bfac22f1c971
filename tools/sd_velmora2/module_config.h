// The module's configuration file (velmora2.conf), in the syntax of
// speech-dispatcher's configuration: one option a line, "Name value", the
// value optionally in double quotes, "#" starting a comment.
#ifndef VELMORA2_SD_VELMORA2_MODULE_CONFIG_H_
#define VELMORA2_SD_VELMORA2_MODULE_CONFIG_H_

#include <string>
#include <vector>

namespace velmora2 {
namespace sd_module {

struct ModuleConfig {
  std::string voiceFolder;               // Velmora2VoiceFolder: empty for the installed voices
  std::string defaultVoice = "default";  // Velmora2DefaultVoice: until a client names one
  std::string dictionary;                // Velmora2Dictionary: empty for the front end's own
  int sampleRate = 8000;                 // Velmora2SampleRate of the audio sent to the daemon
};

// Reads the file at `path` over the defaults. A file that does not exist
// leaves the defaults (speech-dispatcher names one whether or not it was
// installed). Unknown options and bad values are skipped, each with one
// English line in `problems`.
ModuleConfig ReadModuleConfig(const std::string& path, std::vector<std::string>& problems);

// The same from the text of a file, for a test.
ModuleConfig ParseModuleConfig(const std::string& text, std::vector<std::string>& problems);

}  // namespace sd_module
}  // namespace velmora2

#endif  // VELMORA2_SD_VELMORA2_MODULE_CONFIG_H_

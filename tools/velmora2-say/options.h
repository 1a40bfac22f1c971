// velmora2-say's command line.
#ifndef VELMORA2_TOOLS_SAY_OPTIONS_H_
#define VELMORA2_TOOLS_SAY_OPTIONS_H_

#include <string>
#include <vector>

#include "tools/common/speech.h"
#include "tools/velmora2-say/text_input.h"

namespace velmora2 {
namespace tools {

// Exit statuses, as --help and the manual page list them.
enum ExitStatus {
  kExitDone = 0,     // spoken (in a batch: every line)
  kExitFailed = 1,   // the library refused the text or the voice, or the text
                     // has no Shift-JIS form (in a batch: at least one line)
  kExitUsage = 2,    // a bad option, number or voice name
  kExitFile = 3,     // a file could not be read or written, or --play could not play
};

enum class Action { kSpeak, kHelp, kVersion, kListVoices };

struct Options {
  Action action = Action::kSpeak;
  std::string text;             // the text argument
  bool hasText = false;
  std::string textFile;         // -f FILE ("-" is standard input)
  std::string output;           // -o FILE, empty for the default
  bool toStdout = false;        // --stdout or -o -
  int speed = kNormalSpeed;
  std::string voice;            // -v, empty for the built-in voice
  InputForm form = InputForm::kUtf8Phonetic;
  bool batch = false;
  int jobs = 0;                 // -j, 0 for the core count
  bool quiet = false;
  bool ordinaryText = false;    // -t: ordinary Japanese text through the text front end
  std::string userDictionary;   // -u FILE, with -t
  // The speech controls (velmora2_speech.h).
  int pitch = 0;                // --pitch, semitones
  int volume = 100;             // -a, --volume, percent
  int sampleRate = 8000;        // --sample-rate
  bool raw = false;             // --raw: PCM samples to standard output
  bool play = false;            // -p, --play
  bool trace = false;           // -x, --trace
  bool ssml = false;            // -m, --ssml

  // True when a control other than the speed differs from its default.
  bool HasControls() const {
    return pitch != 0 || volume != 100 || sampleRate != 8000 || raw || play || trace || ssml;
  }
};

// Reads the arguments into `options`; false with `error` on a usage error.
bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error);

// The --help text.
std::string UsageText(const std::string& voiceFolders);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SAY_OPTIONS_H_

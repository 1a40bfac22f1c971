// sd_velmora2: Velmora2 as an output module of speech-dispatcher.
//
// speech-dispatcher starts the module with the path of its configuration
// file, writes commands on its standard input and reads replies and events
// on its standard output; what the module logs goes to standard error,
// which the daemon keeps in the module's log file. Each message (SSML, as
// the daemon always sends it) is rendered whole by the library with the
// settings the daemon sent before it, then handed to the speaking thread,
// which sends the audio to the daemon to play.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tools/sd_velmora2/key_message.h"
#include "tools/sd_velmora2/module_config.h"
#include "tools/sd_velmora2/module_output.h"
#include "tools/sd_velmora2/speaker.h"
#include "tools/sd_velmora2/speechd_controls.h"
#include "tools/sd_velmora2/voice_shelf.h"
#include "velmora2_frontend.h"
#include "velmora2_speech.h"

namespace velmora2 {
namespace sd_module {
namespace {

constexpr int kBlockMilliseconds = 20;  // the audio in one AUDIO event
constexpr const char* kLanguage = "ja";

void Log(const std::string& line) { std::fprintf(stderr, "sd_velmora2: %s\n", line.c_str()); }

// The lines after a command up to the line ".", with the dot that escapes a
// line beginning with one removed. False at the end of input.
bool ReadBlock(std::vector<std::string>& lines) {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == ".") return true;
    if (!line.empty() && line[0] == '.') line.erase(0, 1);
    lines.push_back(line);
  }
  return false;
}

class Module {
 public:
  Module(const ModuleConfig& config, Velmora2Frontend* frontend)
      : config_(config),
        frontend_(frontend),
        voices_(ModuleVoiceFolders(config.voiceFolder, VELMORA2_SD_INSTALLED_VOICES, VELMORA2_SD_BUILT_VOICES)),
        speaker_(output_, kBlockMilliseconds) {}

  // Answers commands until QUIT or the end of input.
  void Run();

 private:
  enum class Kind { kText, kCharacter, kKey, kIcon };
  void Speak(Kind kind);
  // A block of "name=value" lines: the voice settings (`settings`), or the
  // audio or log settings, which the module takes as they come.
  void Set(const char* acknowledgement, const char* received, bool settings);
  void ListVoices();
  Velmora2Speech* Render(const std::string& document);

  ModuleOutput output_{stdout};
  const ModuleConfig config_;
  Velmora2Frontend* frontend_;
  VoiceShelf voices_;
  SpeechdControls controls_;
  Speaker speaker_;
};

void Module::Run() {
  std::string command;
  while (std::getline(std::cin, command)) {
    if (command == "SPEAK") {
      Speak(Kind::kText);
    } else if (command == "CHAR") {
      Speak(Kind::kCharacter);
    } else if (command == "KEY") {
      Speak(Kind::kKey);
    } else if (command == "SOUND_ICON") {
      Speak(Kind::kIcon);
    } else if (command == "STOP") {
      speaker_.Stop();  // no reply: the STOP event answers
    } else if (command == "PAUSE") {
      speaker_.Pause();
    } else if (command == "SET") {
      Set("203 OK RECEIVING SETTINGS", "203 OK SETTINGS RECEIVED", true);
    } else if (command == "AUDIO") {
      // The daemon plays the audio ("audio_output_method=server").
      Set("207 OK RECEIVING AUDIO SETTINGS", "203 OK AUDIO INITIALIZED", false);
    } else if (command == "LOGLEVEL") {
      Set("207 OK RECEIVING LOGLEVEL SETTINGS", "203 OK LOGLEVEL SET", false);
    } else if (command.compare(0, 5, "DEBUG") == 0) {
      output_.Lines("200 OK DEBUGGING " + std::string(command.find("ON") != std::string::npos ? "ON" : "OFF"));
    } else if (command == "LIST VOICES") {
      ListVoices();
    } else if (command == "QUIT") {
      speaker_.Stop();
      output_.Lines("210 OK QUIT");
      return;
    } else {
      output_.Lines("300 ERR UNKNOWN COMMAND");
    }
  }
}

void Module::Speak(Kind kind) {
  output_.Lines("202 OK RECEIVING MESSAGE");
  std::vector<std::string> lines;
  if (!ReadBlock(lines)) return;
  if (lines.empty() || (kind != Kind::kText && lines.size() > 1)) {
    output_.Lines(lines.empty() ? "301 ERROR CANT SPEAK" : "305 DATA MORE THAN ONE LINE");
    return;
  }
  if (speaker_.Busy()) Log("a message came while one is being spoken; it follows that one");
  if (kind == Kind::kIcon) {
    // The daemon plays its own sound icons.
    output_.Lines("200 OK SPEAKING");
    output_.Lines("701 BEGIN\n706-" + lines[0] + "\n706 ICON\n702 END");
    return;
  }
  std::string document;
  if (kind == Kind::kCharacter) {
    document = CharacterDocument(lines[0]);
  } else if (kind == Kind::kKey) {
    document = KeyDocument(lines[0]);
  } else {
    for (std::size_t i = 0; i < lines.size(); ++i) document += (i ? "\n" : "") + lines[i];
  }
  Velmora2Speech* speech = Render(document);
  if (speech == nullptr) {
    output_.Lines("301 ERROR CANT SPEAK");
    return;
  }
  output_.Lines("200 OK SPEAKING");
  speaker_.Speak(speech);
}

Velmora2Speech* Module::Render(const std::string& document) {
  Velmora2SpeechOptions options;
  Velmora2SpeechOptions_Init(&options);
  options.rate = RatePercent(controls_.rate);
  options.pitch = PitchSemitones(controls_.pitch);
  options.volume = VolumePercent(controls_.volume);
  options.sample_rate = config_.sampleRate;
  std::string error;
  const std::string voice = controls_.voice.empty() ? config_.defaultVoice : controls_.voice;
  if (const std::vector<std::uint8_t>* image = voices_.Find(voice, error)) {
    options.voice = image->data();
    options.voice_size = image->size();
  } else if (!error.empty()) {
    Log(error + "; speaking with the built-in voice");
  }
  Velmora2Speech* speech = nullptr;
  Velmora2SpeechError failure{};
  const int status = Velmora2Speech_Render(frontend_, VELMORA2_INPUT_SSML, document.data(), document.size(),
                                           &options, &speech, &failure);
  if (status != 0) {
    std::string where;
    if (failure.line != 0) where = " at line " + std::to_string(failure.line) + ", column " + std::to_string(failure.column);
    Log("cannot speak (status " + std::to_string(status) + where + "): " + failure.message);
    return nullptr;
  }
  for (std::size_t i = 0; i < Velmora2Speech_WarningCount(speech); ++i) Log(Velmora2Speech_Warning(speech, i));
  return speech;
}

void Module::Set(const char* acknowledgement, const char* received, bool settings) {
  output_.Lines(acknowledgement);
  std::vector<std::string> lines;
  if (!ReadBlock(lines)) return;
  bool good = true;
  for (const std::string& line : lines) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
      good = false;
    } else if (settings && !ApplySetting(line.substr(0, equals), line.substr(equals + 1), controls_)) {
      Log("bad setting \"" + line + "\"");
      good = false;
    }
  }
  output_.Lines(good ? received : "303 ERROR INVALID PARAMETER OR VALUE");
}

void Module::ListVoices() {
  std::string reply;
  for (const std::string& name : voices_.Names()) reply += "200-" + name + "\t" + kLanguage + "\tnone\n";
  output_.Lines(reply + "200 OK VOICE LIST SENT");
}

int Main(int argc, char** argv) {
  std::vector<std::string> problems;
  const ModuleConfig config = argc > 1 ? ReadModuleConfig(argv[1], problems) : ModuleConfig();
  for (const std::string& problem : problems) Log((argc > 1 ? std::string(argv[1]) + ": " : "") + problem);

  std::string line;
  if (!std::getline(std::cin, line) || line != "INIT") {
    Log("speech-dispatcher did not begin with INIT");
    return 3;
  }
  Velmora2Frontend* frontend = nullptr;
  const int status = Velmora2Frontend_Open(config.dictionary.empty() ? nullptr : config.dictionary.c_str(), &frontend);
  if (status != 0) {
    std::printf("399-the text front end cannot open its dictionary: %s\n399 ERR CANT INIT MODULE\n",
                Velmora2Frontend_StatusText(status));
    std::fflush(stdout);
    return 1;
  }
  std::printf("299-Velmora2 %s\n299 OK LOADED SUCCESSFULLY\n", VELMORA2_VERSION);
  std::fflush(stdout);
  {
    Module module(config, frontend);
    module.Run();
  }
  Velmora2Frontend_Close(frontend);
  return 0;
}

}  // namespace
}  // namespace sd_module
}  // namespace velmora2

int main(int argc, char** argv) { return velmora2::sd_module::Main(argc, argv); }

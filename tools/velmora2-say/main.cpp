// velmora2-say: speaks phonetic strings into WAV files.
//
//   velmora2-say [-s SPEED] [-v VOICE] [-o FILE | --stdout] [-f FILE | TEXT]
//   velmora2-say -t [-u USERDIC] [...] [-f FILE | TEXT]   (ordinary Japanese text)
//   velmora2-say --batch [-j N] [-o PATTERN] [-f FILE]
//
// A thin layer over the library: it reads the text, converts it to
// Shift-JIS, loads the voice file, calls Velmora2_Synthe and writes the
// image; on failure it prints the status, its meaning and, for a fault in
// the text, the character where reading failed. `--help` lists the options
// and the exit statuses.
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define VELMORA2_ISATTY(stream) _isatty(_fileno(stream))
#else
#include <unistd.h>
#define VELMORA2_ISATTY(stream) isatty(fileno(stream))
#endif

#include "tools/common/command_line.h"
#include "tools/common/output_file.h"
#include "tools/common/printable.h"
#include "tools/common/speech.h"
#include "tools/common/text_lines.h"
#include "tools/common/voice_choice.h"
#include "tools/common/voice_file.h"
#include "tools/common/wav_join.h"
#include "tools/common/worker_threads.h"
#include "tools/velmora2-say/batch.h"
#include "tools/velmora2-say/options.h"
#include "tools/velmora2-say/ordinary_text.h"
#include "tools/velmora2-say/output_names.h"
#include "tools/velmora2-say/speed.h"
#include "tools/velmora2-say/text_input.h"
#include "tools/velmora2-say/unread_text.h"
#include "tools/velmora2-say/wav_file.h"

namespace {

using namespace velmora2::tools;

constexpr const char* kDefaultOutput = "velmora2.wav";
constexpr const char* kDefaultPattern = "%04d.wav";

void Complain(const std::string& message) {
  std::fprintf(stderr, "velmora2-say: %s\n", Printable(message).c_str());
}

std::string InputPath(const Options& options) { return options.textFile.empty() ? "-" : options.textFile; }

// The output file of one utterance: "-" for standard output.
std::string OutputPath(const Options& options) {
  return options.toStdout ? std::string("-") : options.output.empty() ? kDefaultOutput : options.output;
}

std::string JoinFolders(const std::vector<std::string>& folders) {
  std::string joined;
  for (const std::string& folder : folders) joined += (joined.empty() ? "" : ", ") + folder;
  return joined.empty() ? std::string("(no voice folder found)") : joined;
}

// Loads the voice that -v names into `voice` (padded for the loader); leaves
// it empty for the built-in voice.
int LoadVoice(const Options& options, const std::vector<std::string>& folders, std::vector<std::uint8_t>& voice) {
  if (options.voice.empty()) return kExitDone;
  const VoiceChoice choice = ChooseVoice(options.voice, folders);
  if (!choice.error.empty()) {
    Complain(choice.error);
    return kExitUsage;
  }
  if (choice.builtIn) return kExitDone;
  std::vector<std::uint8_t> file;
  std::string error;
  if (!ReadVoiceFile(choice.path, file, error)) {
    Complain(error);
    return kExitFile;
  }
  voice = PaddedForLoader(file);
  return kExitDone;
}

int ListVoicesCommand(const std::vector<std::string>& folders) {
  std::printf("default\t(built in)\n");
  for (const NamedVoice& voice : ListVoices(folders)) std::printf("%s\t%s\n", voice.name.c_str(), voice.path.c_str());
  return kExitDone;
}

// -t: the text through the text front end, its lines spoken one by one
// into one WAV file. A file or standard input is read whole.
int SpeakOrdinaryText(const Options& options, const OrdinaryText& converter, const std::uint8_t* voice) {
  std::string text = options.text;
  std::string error;
  if (!options.hasText) {
    // Read whole; a run of empty lines reads as one (it says nothing more),
    // so that a file of nothing but line breaks takes no memory.
    bool first = true;
    bool afterEmpty = false;
    const bool read = ReadLines(InputPath(options), [&](std::string& line) {
      if (first) DropByteOrderMark(line);
      first = false;
      if (line.empty() && afterEmpty) return true;
      afterEmpty = line.empty();
      text += line + "\n";
      return true;
    }, error);
    if (!read) {
      Complain(error);
      return kExitFile;
    }
  }
  std::vector<ShiftJisText> phonetic;
  std::vector<std::string> warnings;
  if (!converter.ToLines(text, phonetic, warnings, error)) {
    Complain(error);
    return kExitFailed;
  }
  if (!options.quiet) {
    for (const std::string& warning : warnings) Complain("warning: " + warning);
  }
  if (phonetic.empty()) {
    Complain("the text has nothing to say");
    return kExitFailed;
  }
  std::vector<std::vector<std::uint8_t>> images;
  for (const ShiftJisText& line : phonetic) {
    Speech speech = Speak(line, options.speed, voice);
    if (speech.status != 0) {
      Complain(DescribeFailure(speech, line));
      return kExitFailed;
    }
    images.push_back(std::move(speech.wav));
  }
  std::vector<std::uint8_t> wav;
  if (!JoinWavImages(images, LinePauseSamples(options.speed), wav, error)) {
    Complain(error);
    return kExitFailed;
  }
  const std::string output = OutputPath(options);
  if (!WriteWavFile(output, wav, error)) {
    Complain(error);
    return kExitFile;
  }
  if (!options.quiet && !options.toStdout) {
    std::printf("%s: %lu bytes, %lu samples\n", Printable(output).c_str(), static_cast<unsigned long>(wav.size()),
                static_cast<unsigned long>((wav.size() - 44) / 2));
  }
  return kExitDone;
}

int SpeakOne(const Options& options, const TextInput& input, const std::uint8_t* voice) {
  std::string text = options.text;
  if (!options.hasText) {
    // One utterance: the library stops reading at a line break, so more
    // than one line of text would be cut short without a word. Empty lines
    // at the end are no more text; only the first line is kept.
    std::size_t lines = 0;
    std::size_t spoken = 0;
    std::string error;
    const bool read = ReadLines(InputPath(options), [&](std::string& line) {
      if (lines == 0 && options.form == InputForm::kUtf8Phonetic) DropByteOrderMark(line);
      if (lines == 0) text = line;
      ++lines;
      if (!line.empty()) spoken = lines;
      return true;
    }, error);
    if (!read) {
      Complain(error);
      return kExitFile;
    }
    if (spoken > 1) {
      Complain("the input has " + std::to_string(spoken) +
               " lines; one utterance is one line (--batch speaks each line into its own file)");
      return kExitUsage;
    }
  }
  ShiftJisText phonetic;
  std::string error;
  if (!input.ToPhonetic(text, phonetic, error)) {
    Complain(error);
    return kExitFailed;
  }
  const std::string unread = UnreadTextNote(phonetic);
  if (!unread.empty() && !options.quiet) Complain("note: " + unread);
  const Speech speech = Speak(phonetic, options.speed, voice);
  if (speech.status != 0) {
    Complain(DescribeFailure(speech, phonetic));
    const std::string hint = IsTextStatus(speech.status) && !options.ordinaryText ? OrdinaryTextHint(text) : "";
    if (!hint.empty()) Complain("note: " + hint);
    return kExitFailed;
  }
  const std::string output = OutputPath(options);
  if (!WriteWavFile(output, speech.wav, error)) {
    Complain(error);
    return kExitFile;
  }
  if (!options.quiet && !options.toStdout) {
    std::printf("%s: %lu bytes, %lu samples\n", Printable(output).c_str(),
                static_cast<unsigned long>(speech.wav.size()),
                static_cast<unsigned long>((speech.wav.size() - 44) / 2));
  }
  return kExitDone;
}

int SpeakBatch(const Options& options, const TextInput& input, const std::uint8_t* voice) {
  OutputNames names;
  std::string error;
  if (!names.SetPattern(options.output.empty() ? kDefaultPattern : options.output, error)) {
    Complain(error);
    return kExitUsage;
  }
  // Only the lines with text are kept, each with its number.
  std::vector<BatchLine> lines;
  long number = 0;
  const bool read = ReadLines(InputPath(options), [&](std::string& line) {
    if (number == 0 && options.form == InputForm::kUtf8Phonetic) DropByteOrderMark(line);
    ++number;
    if (!line.empty()) lines.push_back(BatchLine{number, line});
    return true;
  }, error);
  if (!read) {
    Complain(error);
    return kExitFile;
  }
  BatchSettings settings;
  settings.speed = options.speed;
  settings.voice = voice;
  settings.jobs = options.jobs > 0 ? options.jobs : CoreCount();
  settings.progress = !options.quiet && VELMORA2_ISATTY(stderr);
  settings.quiet = options.quiet;
  settings.input = options.textFile.empty() ? std::string() : options.textFile;
  return RunBatch(lines, input, names, settings) == 0 ? kExitDone : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> folders = VoiceFolders(VELMORA2_VOICE_FOLDER);
  Options options;
  std::string error;
  if (!ParseOptions(Utf8Arguments(argc, argv), options, error)) {
    Complain(error + " (velmora2-say --help lists the options)");
    return kExitUsage;
  }
  switch (options.action) {
    case Action::kHelp:
      std::fputs(UsageText(JoinFolders(folders)).c_str(), stdout);
      return kExitDone;
    case Action::kVersion:
      std::printf("velmora2-say %s\n", VELMORA2_VERSION);
      return kExitDone;
    case Action::kListVoices:
      return ListVoicesCommand(folders);
    case Action::kSpeak:
      break;
  }
  // The files read, which the output must not replace.
  for (const std::string& input : {options.textFile, options.userDictionary}) {
    if (!options.batch && !options.toStdout && !input.empty() && SameFile(input, OutputPath(options))) {
      Complain("the output " + OutputPath(options) + " is the input file " + input + "; name another output");
      return kExitUsage;
    }
  }
  const std::string note = SpeedNote(options.speed);
  if (!note.empty()) Complain("note: " + note);

  std::vector<std::uint8_t> voice;
  if (const int status = LoadVoice(options, folders, voice)) return status;
  const std::uint8_t* voiceImage = voice.empty() ? nullptr : voice.data();
  if (options.ordinaryText) {
    auto converter = std::make_shared<OrdinaryText>();
    bool fileError = false;
    if (!converter->Open(options.userDictionary, error, fileError)) {
      Complain(error);
      return fileError ? kExitFile : kExitUsage;
    }
    if (!options.batch) return SpeakOrdinaryText(options, *converter, voiceImage);
    return SpeakBatch(options, *MakeOrdinaryTextInput(converter), voiceImage);
  }
  const std::unique_ptr<TextInput> input = MakeTextInput(options.form);
  return options.batch ? SpeakBatch(options, *input, voiceImage) : SpeakOne(options, *input, voiceImage);
}

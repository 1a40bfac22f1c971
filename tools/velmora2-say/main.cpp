// velmora2-say: speaks phonetic strings into WAV files.
//
//   velmora2-say [-s SPEED] [--pitch N] [-a VOLUME] [--sample-rate HZ] [-v VOICE]
//                [-o FILE | --stdout | --raw] [-p] [-x] [-f FILE | TEXT]
//   velmora2-say -t [-u USERDIC] [...] [-f FILE | TEXT]   (ordinary Japanese text)
//   velmora2-say -m [...] [-f FILE | TEXT]                (an SSML document)
//   velmora2-say --batch [-j N] [-o PATTERN] [-f FILE]
//
// A thin layer over the libraries: it reads the text, converts it to
// Shift-JIS, loads the voice file, has the speech library (velmora2_speech.h,
// or the engine alone in builds without the text front end) speak it with the
// controls, and writes, plays or pipes the sound; on failure it prints the
// status, its meaning and, for a fault in the text, the character where
// reading failed. `--help` lists the options and the exit statuses.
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
#include "tools/common/worker_threads.h"
#include "tools/velmora2-say/batch.h"
#include "tools/velmora2-say/controlled_speech.h"
#include "tools/velmora2-say/options.h"
#include "tools/velmora2-say/ordinary_text.h"
#include "tools/velmora2-say/output_names.h"
#include "tools/velmora2-say/playback.h"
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

// The controls of the options, for the voice loaded from them.
SpeechControls ControlsOf(const Options& options, const std::vector<std::uint8_t>& voice) {
  SpeechControls controls;
  controls.speed = HaveSpeechControls() ? SpokenSpeed(options.speed, kFastestRate) : options.speed;
  controls.pitch = options.pitch;
  controls.volume = options.volume;
  controls.sampleRate = options.sampleRate;
  controls.voice = voice.empty() ? nullptr : voice.data();
  controls.voiceSize = voice.size();
  return controls;
}

// What becomes of the spoken sound: the trace and the notes, then the sound
// played, piped raw, or written as a WAV file.
int Deliver(const Options& options, const std::vector<std::uint8_t>& wav, const SpeechDetails& details) {
  if (!options.quiet) {
    for (const std::string& warning : details.warnings) Complain("warning: " + warning);
    if (details.clipped > 0) {
      Complain("note: " + std::to_string(details.clipped) + " samples were limited to 16 bits at volume " +
               std::to_string(options.volume) + "%");
    }
  }
  if (options.trace) {
    std::FILE* stream = options.toStdout || options.raw ? stderr : stdout;
    std::fputs(details.trace.c_str(), stream);
    std::fflush(stream);
  }
  std::string error;
  if (options.play && !PlayWav(wav, options.sampleRate, error)) {
    Complain(error);
    return kExitFile;
  }
  if (options.raw) {
    const std::vector<std::uint8_t> samples(wav.begin() + 44, wav.end());
    if (!WriteWavFile("-", samples, error)) {
      Complain(error);
      return kExitFile;
    }
    return kExitDone;
  }
  if (options.play && options.output.empty() && !options.toStdout) return kExitDone;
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

// Reads the whole input (the text argument, the file or standard input),
// a run of empty lines as one; false with `error`.
bool ReadWhole(const Options& options, std::string& text, std::string& error) {
  text = options.text;
  if (options.hasText) return true;
  // A run of empty lines reads as one (it says nothing more), so that a
  // file of nothing but line breaks takes no memory.
  bool first = true;
  bool afterEmpty = false;
  return ReadLines(InputPath(options), [&](std::string& line) {
    if (first) DropByteOrderMark(line);
    first = false;
    if (line.empty() && afterEmpty) return true;
    afterEmpty = line.empty();
    text += line + "\n";
    return true;
  }, error);
}

int ListVoicesCommand(const std::vector<std::string>& folders) {
  std::printf("default\t(built in)\n");
  for (const NamedVoice& voice : ListVoices(folders)) std::printf("%s\t%s\n", voice.name.c_str(), voice.path.c_str());
  return kExitDone;
}

// -t: the text through the text front end, and -m: an SSML document; a
// file or standard input is read whole and spoken into one sound.
int SpeakWhole(const Options& options, const OrdinaryText* converter, const SpeechControls& controls) {
  std::string text;
  std::string error;
  if (!ReadWhole(options, text, error)) {
    Complain(error);
    return kExitFile;
  }
  const DocumentKind kind = options.ssml ? DocumentKind::kSsml : DocumentKind::kText;
  SpeechDetails details;
  const Speech speech =
      SpeakDocument(converter == nullptr ? nullptr : converter->Frontend(), kind, text, controls, details);
  if (speech.status != 0) {
    Complain(details.message.empty() ? DescribeFailure(speech, ShiftJisText()) : details.message);
    return details.badControl ? kExitUsage : kExitFailed;
  }
  if (speech.wav.size() <= 44 && kind == DocumentKind::kText) {
    for (const std::string& warning : details.warnings) {
      if (!options.quiet) Complain("warning: " + warning);
    }
    Complain("the text has nothing to say");
    return kExitFailed;
  }
  return Deliver(options, speech.wav, details);
}

int SpeakOne(const Options& options, const TextInput& input, const SpeechControls& controls) {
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
  SpeechDetails details;
  const Speech speech = SpeakPhonetic(phonetic, controls, &details);
  if (details.badControl) {
    Complain(details.message);
    return kExitUsage;
  }
  if (speech.status != 0) {
    Complain(DescribeFailure(speech, phonetic));
    const std::string hint = IsTextStatus(speech.status) && !options.ordinaryText ? OrdinaryTextHint(text) : "";
    if (!hint.empty()) Complain("note: " + hint);
    return kExitFailed;
  }
  return Deliver(options, speech.wav, details);
}

int SpeakBatch(const Options& options, const TextInput& input, const SpeechControls& controls) {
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
  settings.controls = controls;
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
  if (!HaveSpeechControls() && options.HasControls()) {
    Complain("this velmora2-say was built without the text front end and its speech library; it takes no "
             "--pitch, --volume, --sample-rate, --raw, --play, --trace or --ssml");
    return kExitUsage;
  }
  const std::string note = SpeedNote(options.speed, HaveSpeechControls() ? kFastestRate : kFastestSpeed);
  if (!note.empty()) Complain("note: " + note);

  std::vector<std::uint8_t> voice;
  if (const int status = LoadVoice(options, folders, voice)) return status;
  const SpeechControls controls = ControlsOf(options, voice);
  if (options.ordinaryText || options.ssml) {
    auto converter = std::make_shared<OrdinaryText>();
    bool fileError = false;
    if (!converter->Open(options.userDictionary, error, fileError)) {
      Complain(error);
      return fileError ? kExitFile : kExitUsage;
    }
    if (!options.batch) return SpeakWhole(options, converter.get(), controls);
    return SpeakBatch(options, *MakeOrdinaryTextInput(converter), controls);
  }
  const std::unique_ptr<TextInput> input = MakeTextInput(options.form);
  return options.batch ? SpeakBatch(options, *input, controls) : SpeakOne(options, *input, controls);
}

// velmora2-say's command line.
#include "tools/velmora2-say/options.h"

#include "tools/common/number_argument.h"
#include "tools/velmora2-say/speed.h"

namespace velmora2 {
namespace tools {

namespace {

// The most threads -j takes.
constexpr long kMostJobs = 1024;
// The ranges of the controls, as the library takes them.
constexpr long kMostSemitones = 24;
// Percent, with the lower end written as 0 where -a is read. UsageText and its range text are
// typed by hand, so a new limit has to be entered there too.
constexpr long kLoudestVolume = 400;
// A rate has to match one of these exactly; nothing is rounded to a neighbour. The error message
// in ParseOptions and the help text spell out the same five numbers and must follow a change here.
constexpr long kOfferedRates[] = {8000, 16000, 22050, 44100, 48000};

}  // namespace

// Works in two passes: the loop stores each argument as it comes, then the checks after it compare
// the finished options, so the order on the command line does not matter to them. Only options
// that are named get written, so `options` must arrive with its defaults. After a false return it
// may be partly filled. A repeated option with a value keeps the last one, while a second text is
// refused.
bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::string value;
    bool hasValue = false;
    // --name=value as well as --name value.
    if (name.rfind("--", 0) == 0 && name.find('=') != std::string::npos) {
      // Cut at the first "=", so a value may hold more of them: "--output=a=b.wav" gives the name
      // "--output" and the value "a=b.wav". The value is taken first because the next line
      // shortens `name`. Short options are not split, so "-o=x" ends as an unknown option.
      value = name.substr(name.find('=') + 1);
      name = name.substr(0, name.find('='));
      // A flag of its own, since "--output=" gives a value that is empty, which differs from
      // giving none.
      hasValue = true;
    }
    // Prefers the value after "=", otherwise consumes the next argument and moves `i` past it so
    // that the loop does not read it again. That argument is taken whatever it starts with, which
    // lets "-o -" and "--pitch -3" work, but also makes "-o --batch" name a file "--batch".
    auto takeValue = [&](std::string& into) {
      if (hasValue) {
        into = value;
        return true;
      }
      if (i + 1 >= arguments.size()) {
        error = name + " needs a value";
        return false;
      }
      into = arguments[++i];
      return true;
    };
    // For options that are plain switches: "--batch=1" is refused instead of the "1" being dropped
    // silently.
    auto noValue = [&] {
      if (hasValue) error = name + " takes no value";
      return !hasValue;
    };
    std::string number;
    long parsed = 0;
    if (name == "-h" || name == "--help") {
      if (!noValue()) return false;
      // Parsing goes on after this, so a later unknown option is still an error, and of several
      // such actions the last one counts.
      options.action = Action::kHelp;
    } else if (name == "--version") {
      if (!noValue()) return false;
      options.action = Action::kVersion;
    } else if (name == "--list-voices") {
      if (!noValue()) return false;
      options.action = Action::kListVoices;
    } else if (name == "-o" || name == "-w" || name == "-ow" || name == "--output") {
      if (!takeValue(options.output)) return false;
      // Assigned rather than only set, so a later -o with a file name cancels an earlier "-o -" or
      // --stdout. In the other order --stdout wins, because OutputPath looks at toStdout before
      // the name.
      options.toStdout = options.output == "-";
    } else if (name == "--stdout") {
      if (!noValue()) return false;
      options.toStdout = true;
    } else if (name == "-f" || name == "--file") {
      if (!takeValue(options.textFile)) return false;
    } else if (name == "-s" || name == "--speed") {
      if (!takeValue(number)) return false;
      // These bounds only decide what may be typed. The number is stored unchanged, and main.cpp
      // works out the spoken speed and any note from it, as the fastest rate depends on the build.
      if (!ParseWholeNumber(number, kLowestSpeedArgument, kHighestSpeedArgument, parsed, error)) {
        error = "speed: " + error;
        return false;
      }
      options.speed = static_cast<int>(parsed);
    } else if (name == "-v" || name == "--voice") {
      if (!takeValue(options.voice)) return false;
    } else if (name == "--sjis") {
      if (!noValue()) return false;
      options.form = InputForm::kShiftJisPhonetic;
    } else if (name == "--batch") {
      if (!noValue()) return false;
      options.batch = true;
    } else if (name == "-j" || name == "--jobs") {
      if (!takeValue(number)) return false;
      // The lower bound of 1 keeps 0 free to mean that -j was not given; the check for -j without
      // --batch and the fallback to the core count both rely on that.
      if (!ParseWholeNumber(number, 1, kMostJobs, parsed, error)) {
        error = "jobs: " + error;
        return false;
      }
      options.jobs = static_cast<int>(parsed);
    } else if (name == "-t" || name == "--text") {
      if (!noValue()) return false;
      options.ordinaryText = true;
    } else if (name == "-u" || name == "--user-dictionary") {
      if (!takeValue(options.userDictionary)) return false;
    } else if (name == "--pitch") {
      if (!takeValue(number)) return false;
      if (!ParseWholeNumber(number, -kMostSemitones, kMostSemitones, parsed, error)) {
        error = "pitch: " + error + " (semitones)";
        return false;
      }
      options.pitch = static_cast<int>(parsed);
    } else if (name == "-a" || name == "--volume") {
      if (!takeValue(number)) return false;
      if (!ParseWholeNumber(number, 0, kLoudestVolume, parsed, error)) {
        error = "volume: " + error + " (percent)";
        return false;
      }
      options.volume = static_cast<int>(parsed);
    } else if (name == "--sample-rate") {
      if (!takeValue(number)) return false;
      bool offered = false;
      // The wide range serves only to get a number to compare with the table. With "11025" the
      // parse succeeds but no rate matches, and with "abc" the parse fails; both leave `offered`
      // false and get the same message, which replaces the one from the parser.
      if (ParseWholeNumber(number, 1, 1000000, parsed, error)) {
        for (long rate : kOfferedRates) offered = offered || rate == parsed;
      }
      if (!offered) {
        error = "sample rate: \"" + number + "\" is not one of 8000, 16000, 22050, 44100 and 48000";
        return false;
      }
      options.sampleRate = static_cast<int>(parsed);
    } else if (name == "--raw") {
      if (!noValue()) return false;
      options.raw = true;
    } else if (name == "-p" || name == "--play") {
      if (!noValue()) return false;
      options.play = true;
    } else if (name == "-x" || name == "--trace") {
      if (!noValue()) return false;
      options.trace = true;
    } else if (name == "-m" || name == "--ssml") {
      if (!noValue()) return false;
      options.ssml = true;
    } else if (name == "-q" || name == "--quiet") {
      if (!noValue()) return false;
      options.quiet = true;
    } else if (name.size() > 1 && name[0] == '-') {
      error = "unknown option " + name;
      return false;
    } else if (options.hasText) {
      error = "more than one text given (quote the text, or use -f or --batch)";
      return false;
    } else {
      options.text = arguments[i];
      options.hasText = true;
    }
  }
  // Help, version and the voice list speak nothing, so they work even beside options that
  // contradict each other.
  if (options.action != Action::kSpeak) return true;
  if (options.hasText && !options.textFile.empty()) {
    error = "a text and -f were both given";
    return false;
  }
  if (options.batch && options.hasText) {
    error = "--batch reads lines from -f FILE or standard input, not from an argument";
    return false;
  }
  // Covers "-o -" as well, since that also sets toStdout; "-" therefore never reaches SpeakBatch
  // as a name pattern.
  if (options.batch && options.toStdout) {
    error = "--batch writes one file per line; it cannot write to standard output";
    return false;
  }
  if (options.ordinaryText && options.form == InputForm::kShiftJisPhonetic) {
    error = "-t reads UTF-8 text; --sjis is for phonetic strings";
    return false;
  }
  // Together with the later refusal of --ssml with -t, this means an SSML document is never spoken
  // with a user dictionary.
  if (!options.ordinaryText && !options.userDictionary.empty()) {
    error = "-u is for -t";
    return false;
  }
  if (!options.batch && options.jobs != 0) {
    error = "-j is for --batch";
    return false;
  }
  // main.cpp depends on this: its branch for -t and --ssml sends a batch to the line-by-line path,
  // which has no handling for SSML, raw output, playing or a trace.
  if (options.batch && (options.raw || options.play || options.trace || options.ssml)) {
    error = "--batch writes one WAV file per line; --raw, --play, --trace and --ssml are for one utterance";
    return false;
  }
  // --raw leaves toStdout unset, so code that asks whether standard output is taken must test
  // both, as Deliver does for the trace. Raw output with --play is allowed: the sound is played,
  // then piped.
  if (options.raw && (options.toStdout || !options.output.empty())) {
    error = "--raw writes the samples to standard output; it takes no -o or --stdout";
    return false;
  }
  if (options.ssml && (options.ordinaryText || options.form == InputForm::kShiftJisPhonetic)) {
    error = "--ssml reads an SSML document (UTF-8); it takes no -t or --sjis";
    return false;
  }
  return true;
}

// The folder list is inserted as it comes, so the caller supplies the wording for an empty list.
// The text holds bare percent signs, as in "%04d.wav", and must be printed with fputs or as an
// argument, never as a printf format. Ranges, defaults and exit statuses are repeated by hand from
// the constants, Options and ExitStatus.
std::string UsageText(const std::string& voiceFolders) {
  return "usage: velmora2-say [OPTIONS] [TEXT]\n"
         "       velmora2-say --batch [OPTIONS] [-f FILE]\n"
         "\n"
         "Speaks a phonetic string (kana with accent and phrase marks and number tags), or\n"
         "with -t ordinary Japanese text, or with -m an SSML document, into a WAV file\n"
         "(16-bit mono, 8000 Hz unless --sample-rate says otherwise). The text is TEXT, the\n"
         "contents of -f FILE, or standard input when neither is given; it is UTF-8 unless\n"
         "--sjis is given.\n"
         "\n"
         "  -o, -w, -ow FILE  write the WAV file to FILE (default velmora2.wav); \"-\" is\n"
         "                    standard output\n"
         "  --stdout          write the WAV file to standard output\n"
         "  -f, --file FILE   read the text from FILE (\"-\" is standard input)\n"
         "  -s, --speed N     speed in percent of normal (default 100), 50 to 600; the\n"
         "                    voice speaks at up to 300, and above 300 the pauses are\n"
         "                    shortened (by 300 / N: at 600 to half their length at\n"
         "                    300); other values are limited to 50..600\n"
         "  --pitch N         pitch in semitones, -24 to 24 (default 0)\n"
         "  -a, --volume N    volume in percent, 0 to 400 (default 100); samples beyond\n"
         "                    16 bits are limited, and their count is noted\n"
         "  --sample-rate HZ  8000 (default), 16000, 22050, 44100 or 48000\n"
         "  --raw             write the samples without a WAV header (signed 16-bit\n"
         "                    little-endian, mono, the sample rate) to standard output\n"
         "  -p, --play        play the speech on the default audio device (PulseAudio);\n"
         "                    no file is written unless -o or --stdout is given\n"
         "  -x, --trace       print what was spoken: per library call the notation with\n"
         "                    the number tags as kana, its samples and its units'\n"
         "                    timing (to standard error when the sound goes to\n"
         "                    standard output)\n"
         "  -m, --ssml        the input is an SSML document\n"
         "  -v, --voice VOICE default (the built-in voice), a name that --list-voices\n"
         "                    shows, or the path of a voice image file\n"
         "  --sjis            the input is already Shift-JIS\n"
         "  -t, --text        the input is ordinary Japanese text (kanji and kana,\n"
         "                    digits, punctuation), converted by the text front end;\n"
         "                    a long text is spoken sentence by sentence into one file\n"
         "  -u, --user-dictionary FILE\n"
         "                    with -t: lines \"surface<TAB>reading\" read as written\n"
         "  --batch           one utterance per line; -o is then a pattern with one\n"
         "                    %d, %4d or %04d for the line number (default %04d.wav);\n"
         "                    a line \"ID<TAB>TEXT\" is written as ID.wav in the\n"
         "                    pattern's folder; empty lines are skipped\n"
         "  -j, --jobs N      speak a batch on N threads (default: the core count); the\n"
         "                    files are the same for every N\n"
         "  -q, --quiet       print nothing but errors\n"
         "  --list-voices     list the voices that -v takes by name\n"
         "  --version         print the version\n"
         "  -h, --help        print this help\n"
         "\n"
         "Voices by name are looked up in: " +
         voiceFolders +
         "\n"
         "\n"
         "Exit status:\n"
         "  0  spoken (in a batch: every line)\n"
         "  1  the library refused the text or the voice, or the text has a character\n"
         "     with no Shift-JIS form (in a batch: at least one line failed); the message\n"
         "     gives the status code, its meaning and, for the text, the character\n"
         "  2  usage error: a bad option, number or voice name\n"
         "  3  a file could not be read or written (also a voice file that is not a\n"
         "     regular file, is larger than any voice image or shorter than it declares),\n"
         "     or with --play the sound could not be played\n";
}

}  // namespace tools
}  // namespace velmora2

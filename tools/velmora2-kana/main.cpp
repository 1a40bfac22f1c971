// velmora2-kana: ordinary Japanese text to the phonetic notation.
//
//   velmora2-kana [--sjis] [-x DICDIR] [-u USERDIC] [-f FILE | TEXT]
//
// Reads TEXT, or each line of FILE, or each line of standard input, and
// writes one notation line for each line read (UTF-8; Shift-JIS with
// --sjis). A line too long for one call of the engine is written as several
// lines. Warnings (dropped symbols, respelled kana, ...) go to standard
// error, control characters in them written out. Exit status: 0, or 1 when
// a line could not be converted (an empty line is written in its place), 2
// for a usage or set-up error, 3 for a file that cannot be read (also a line
// longer than 1 MiB, a user dictionary that is not a regular file or is
// larger than 16 MiB), as velmora2-say.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/common/printable.h"
#include "tools/common/text_lines.h"
#include "tools/common/user_dictionary_file.h"
#include "velmora2_frontend.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFile = 3;

// "velmora2-kana: " and the message, its control characters written out.
void Complain(const char* format, ...) {
  char message[4096];
  std::va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  std::fprintf(stderr, "velmora2-kana: %s\n", velmora2::tools::Printable(message).c_str());
}

void PrintUsage() {
  std::fprintf(stderr,
               "usage: velmora2-kana [--sjis] [-x DICDIR] [-u USERDIC] [-f FILE | TEXT]\n"
               "  TEXT, each line of FILE (\"-\" is standard input) or of standard input:\n"
               "  one notation line each\n"
               "  --sjis     write Shift-JIS instead of UTF-8\n"
               "  -x DICDIR  the MeCab dictionary folder (default %s)\n"
               "  -u USERDIC a user dictionary: lines of surface<TAB>reading\n"
               "exit status: 0 done, 1 a line could not be converted, 2 usage or set-up\n"
               "error, 3 a file could not be read\n",
               Velmora2Frontend_DefaultDictionary());
}

// Converts one line; false when it failed (a message is printed).
bool ConvertLine(Velmora2Frontend* frontend, const std::string& text, bool sjis, std::size_t lineNumber) {
  Velmora2Analysis* analysis = nullptr;
  std::size_t offset = 0;
  const int status = Velmora2Frontend_Analyze(frontend, text.data(), text.size(), &analysis, &offset);
  if (status != VELMORA2_FRONTEND_OK) {
    if (status == VELMORA2_FRONTEND_BAD_UTF8) {
      Complain("line %zu: status %d: %s (byte %zu)", lineNumber, status, Velmora2Frontend_StatusText(status), offset);
    } else {
      Complain("line %zu: status %d: %s", lineNumber, status, Velmora2Frontend_StatusText(status));
    }
    std::fputs("\n", stdout);
    return false;
  }
  for (std::size_t i = 0; i < Velmora2Analysis_WarningCount(analysis); ++i) {
    Complain("line %zu: %s", lineNumber, Velmora2Analysis_Warning(analysis, i)->message);
  }
  const std::size_t lines = Velmora2Analysis_LineCount(analysis);
  if (lines == 0) std::fputs("\n", stdout);
  for (std::size_t i = 0; i < lines; ++i) {
    std::fputs(sjis ? Velmora2Analysis_LineShiftJis(analysis, i) : Velmora2Analysis_Line(analysis, i), stdout);
    std::fputs("\n", stdout);
  }
  Velmora2Analysis_Free(analysis);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool sjis = false;
  const char* dictionary = nullptr;
  const char* userDictionary = nullptr;
  const char* file = nullptr;
  const char* text = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--sjis") {
      sjis = true;
    } else if (arg == "-x" && i + 1 < argc) {
      dictionary = argv[++i];
    } else if (arg == "-u" && i + 1 < argc) {
      userDictionary = argv[++i];
    } else if (arg == "-f" && i + 1 < argc) {
      file = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      PrintUsage();
      return 0;
    } else if (text == nullptr && file == nullptr && (arg.empty() || arg[0] != '-')) {
      text = argv[i];
    } else {
      PrintUsage();
      return kExitUsage;
    }
  }
  if (text != nullptr && file != nullptr) {
    PrintUsage();
    return kExitUsage;
  }
  // The user dictionary is read before the dictionary is opened, which
  // takes a while.
  std::vector<std::uint8_t> words;
  std::string error;
  if (userDictionary != nullptr && !velmora2::tools::ReadUserDictionaryFile(userDictionary, words, error)) {
    Complain("%s", error.c_str());
    return kExitFile;
  }

  Velmora2Frontend* frontend = nullptr;
  int status = Velmora2Frontend_Open(dictionary, &frontend);
  if (status != VELMORA2_FRONTEND_OK) {
    Complain("status %d: %s (%s)", status, Velmora2Frontend_StatusText(status),
             dictionary != nullptr ? dictionary : Velmora2Frontend_DefaultDictionary());
    return kExitUsage;
  }
  if (userDictionary != nullptr) {
    std::size_t line = 0;
    status = Velmora2Frontend_AddUserWords(frontend, reinterpret_cast<const char*>(words.data()), words.size(), &line);
    if (status != VELMORA2_FRONTEND_OK) {
      if (status == VELMORA2_FRONTEND_USER_DICTIONARY_SYNTAX) {
        Complain("%s:%zu: %s", userDictionary, line, Velmora2Frontend_StatusText(status));
      } else {
        Complain("%s: %s", userDictionary, Velmora2Frontend_StatusText(status));
      }
      Velmora2Frontend_Close(frontend);
      return kExitUsage;
    }
  }

  bool allConverted = true;
  int exitStatus = 0;
  if (text != nullptr) {
    allConverted = ConvertLine(frontend, text, sjis, 1);
  } else {
    // Each line is written as soon as it is read, so that a pipe gets its
    // answer line by line.
    std::size_t lineNumber = 0;
    const bool read = velmora2::tools::ReadLines(file != nullptr ? file : "-", [&](std::string& line) {
      ++lineNumber;
      allConverted = ConvertLine(frontend, line, sjis, lineNumber) && allConverted;
      std::fflush(stdout);
      return true;
    }, error);
    if (!read) {
      Complain("%s", error.c_str());
      exitStatus = kExitFile;
    }
  }
  Velmora2Frontend_Close(frontend);
  if (exitStatus != 0) return exitStatus;
  return allConverted ? 0 : 1;
}

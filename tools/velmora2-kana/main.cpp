// velmora2-kana: ordinary Japanese text to the phonetic notation.
//
//   velmora2-kana [--sjis] [-x DICDIR] [-u USERDIC] [-f FILE | TEXT]
//
// Reads TEXT, or each line of FILE, or each line of standard input, and
// writes one notation line for each line read (UTF-8; Shift-JIS with
// --sjis). A line too long for one call of the engine is written as several
// lines. Warnings (dropped symbols, respelled kana, ...) go to standard
// error. Exit status: 0, or 1 when a line could not be converted (an empty
// line is written in its place), or 2 for a usage or set-up error.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "velmora2_frontend.h"

namespace {

void PrintUsage() {
  std::fprintf(stderr,
               "usage: velmora2-kana [--sjis] [-x DICDIR] [-u USERDIC] [-f FILE | TEXT]\n"
               "  TEXT, each line of FILE or of standard input: one notation line each\n"
               "  --sjis     write Shift-JIS instead of UTF-8\n"
               "  -x DICDIR  the MeCab dictionary folder (default %s)\n"
               "  -u USERDIC a user dictionary: lines of surface<TAB>reading\n",
               Velmora2Frontend_DefaultDictionary());
}

// Converts one line; false when it failed (a message is printed).
bool ConvertLine(Velmora2Frontend* frontend, const std::string& text, bool sjis, std::size_t lineNumber) {
  Velmora2Analysis* analysis = nullptr;
  std::size_t offset = 0;
  const int status = Velmora2Frontend_Analyze(frontend, text.data(), text.size(), &analysis, &offset);
  if (status != VELMORA2_FRONTEND_OK) {
    if (status == VELMORA2_FRONTEND_BAD_UTF8) {
      std::fprintf(stderr, "velmora2-kana: line %zu: status %d: %s (byte %zu)\n", lineNumber, status,
                   Velmora2Frontend_StatusText(status), offset);
    } else {
      std::fprintf(stderr, "velmora2-kana: line %zu: status %d: %s\n", lineNumber, status,
                   Velmora2Frontend_StatusText(status));
    }
    std::fputs("\n", stdout);
    return false;
  }
  for (std::size_t i = 0; i < Velmora2Analysis_WarningCount(analysis); ++i) {
    std::fprintf(stderr, "velmora2-kana: line %zu: %s\n", lineNumber, Velmora2Analysis_Warning(analysis, i)->message);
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
      return 2;
    }
  }
  if (text != nullptr && file != nullptr) {
    PrintUsage();
    return 2;
  }

  Velmora2Frontend* frontend = nullptr;
  int status = Velmora2Frontend_Open(dictionary, &frontend);
  if (status != VELMORA2_FRONTEND_OK) {
    std::fprintf(stderr, "velmora2-kana: status %d: %s (%s)\n", status, Velmora2Frontend_StatusText(status),
                 dictionary != nullptr ? dictionary : Velmora2Frontend_DefaultDictionary());
    return 2;
  }
  if (userDictionary != nullptr) {
    std::size_t line = 0;
    status = Velmora2Frontend_LoadUserDictionary(frontend, userDictionary, &line);
    if (status != VELMORA2_FRONTEND_OK) {
      if (status == VELMORA2_FRONTEND_USER_DICTIONARY_SYNTAX) {
        std::fprintf(stderr, "velmora2-kana: %s:%zu: %s\n", userDictionary, line, Velmora2Frontend_StatusText(status));
      } else {
        std::fprintf(stderr, "velmora2-kana: %s: %s\n", userDictionary, Velmora2Frontend_StatusText(status));
      }
      Velmora2Frontend_Close(frontend);
      return 2;
    }
  }

  bool allConverted = true;
  if (text != nullptr) {
    allConverted = ConvertLine(frontend, text, sjis, 1);
  } else {
    std::ifstream input;
    if (file != nullptr) {
      input.open(file, std::ios::binary);
      if (!input) {
        std::fprintf(stderr, "velmora2-kana: cannot open %s\n", file);
        Velmora2Frontend_Close(frontend);
        return 2;
      }
    }
    std::istream& in = file != nullptr ? input : std::cin;
    std::string line;
    std::size_t lineNumber = 0;
    while (std::getline(in, line)) {
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      allConverted = ConvertLine(frontend, line, sjis, lineNumber) && allConverted;
      std::fflush(stdout);
    }
  }
  Velmora2Frontend_Close(frontend);
  return allConverted ? 0 : 1;
}

// The exported functions of velmora2_frontend.h. Every one catches memory
// exhaustion and reports it as a status; nothing is printed.
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/converter.h"
#include "frontend/default_dictionary.h"
#include "frontend/shift_jis.h"
#include "frontend/utf8.h"
#include "include/velmora2_frontend.h"
#include "include/velmora2_speech.h"

// Puts a C interface of opaque handles and status codes over the C++ converter. A front end is
// opened, may be given user words, and then analyzes text; each successful analysis is a separate
// object that the caller frees. Velmora2Frontend_Analyze runs the converter and hands its result
// to FillAnalysis, which copies it into strings the analysis owns and builds views of raw pointers
// into them. The accessors only look things up in that finished object, so the pointers they
// return last until Velmora2Analysis_Free.
struct Velmora2Frontend {
  velmora2::frontend::Converter converter;
};

// Owns the strings that the C views point at. moraePointers, phrases and warningViews hold raw
// addresses into the other members, so once FillAnalysis has run, changing a string or growing a
// vector here could leave a view dangling. A copy of the struct would still point into the
// original.
struct Velmora2Analysis {
  std::vector<std::string> lines;
  // Parallel to lines: one entry for each line, at the same index.
  std::vector<std::string> shiftJis;
  std::vector<std::vector<std::string>> morae;
  std::vector<std::vector<const char*>> moraePointers;
  std::vector<std::string> notations;
  std::vector<Velmora2Phrase> phrases;
  velmora2::frontend::Warnings warnings;
  std::vector<Velmora2Warning> warningViews;
};

namespace {

bool IsDirectory(const char* path) {
  struct stat info {};
  // A path that stat cannot examine counts as no directory, so a missing file goes on to the open
  // in Velmora2Frontend_LoadUserDictionary and is reported there.
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

void FillAnalysis(velmora2::frontend::Conversion& conversion, Velmora2Analysis& analysis) {
  using velmora2::frontend::ToUtf8;
  analysis.lines = conversion.notation.lines;
  for (const std::string& line : analysis.lines) {
    std::string sjis;
    velmora2::frontend::NotationToShiftJis(line, sjis);
    analysis.shiftJis.push_back(sjis);
  }
  const std::size_t count = conversion.phrases.size();
  // The outer vectors get their final size before any address is taken. Growing notations inside
  // the loop could move its strings, and a short string may keep its characters inside the object,
  // so earlier c_str() pointers would go stale.
  analysis.morae.resize(count);
  analysis.moraePointers.resize(count);
  analysis.notations.resize(count);
  analysis.phrases.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const velmora2::frontend::Phrase& phrase = conversion.phrases[i];
    // Spelled as the line spells them, so that morae fed back to the engine
    // sound as the line does; a number tag stays as it is.
    analysis.morae[i] = conversion.notation.phrases[i].morae;
    for (const std::string& mora : analysis.morae[i]) analysis.moraePointers[i].push_back(mora.c_str());
    analysis.notations[i] = conversion.notation.phrases[i].notation;
    Velmora2Phrase& view = analysis.phrases[i];
    view.line = conversion.notation.phrases[i].line;
    view.mora_count = analysis.morae[i].size();
    // Taken only after the last pointer is pushed, since a push may move the array. It has no null
    // terminator: mora_count is its length, and for 0 morae the pointer may be null.
    view.morae = analysis.moraePointers[i].data();
    view.accent = phrase.hasTag ? 0 : phrase.accent;
    view.pause = phrase.pause;
    view.notation = analysis.notations[i].c_str();
    view.source_begin = phrase.begin;
    view.source_end = phrase.end;
  }
  // The conversion is a local of Velmora2Frontend_Analyze and is gone when that returns, so the
  // views below must point into this copy.
  analysis.warnings = conversion.warnings;
  for (const velmora2::frontend::Warning& warning : analysis.warnings) {
    analysis.warningViews.push_back(Velmora2Warning{warning.kind, warning.begin, warning.end, warning.text.c_str(),
                                                    warning.message.c_str()});
  }
}

}  // namespace

extern "C" {

const char* Velmora2Frontend_StatusText(int status) {
  switch (status) {
    case VELMORA2_FRONTEND_OK:
      return "success";
    case VELMORA2_FRONTEND_NO_DICTIONARY:
      return "the dictionary folder is missing or cannot be loaded";
    case VELMORA2_FRONTEND_BAD_UTF8:
      return "the text is not valid UTF-8";
    case VELMORA2_FRONTEND_OUT_OF_MEMORY:
      return "out of memory";
    case VELMORA2_FRONTEND_INVALID_ARGUMENT:
      return "a required argument is null";
    case VELMORA2_FRONTEND_USER_DICTIONARY_UNREADABLE:
      return "the user dictionary file cannot be read";
    case VELMORA2_FRONTEND_USER_DICTIONARY_SYNTAX:
      return "a user dictionary line is malformed";
    case VELMORA2_FRONTEND_ANALYSIS_FAILED:
      return "the morphological analysis failed";
    case VELMORA2_FRONTEND_SSML_SYNTAX:
      return "the SSML document is not well-formed";
    case VELMORA2_FRONTEND_SSML_ELEMENT:
      return "the SSML document has an unknown element or a bad attribute value";
    case VELMORA2_FRONTEND_BAD_CONTROL:
      return "a control is out of its range";
    default:
      return "unknown status";
  }
}

const char* Velmora2Frontend_DefaultDictionary(void) {
  try {
    return velmora2::frontend::DefaultDictionaryFolder();
  } catch (const std::bad_alloc&) {
    // This fallback is fixed at compile time and needs no allocation. The static in
    // DefaultDictionaryFolder stays uninitialized when its initializer throws, so a later call
    // chooses again.
    return VELMORA2_FRONTEND_BUILD_DICTIONARY;
  }
}

int Velmora2Frontend_Open(const char* dictionary, Velmora2Frontend** frontend) {
  if (frontend == nullptr) return VELMORA2_FRONTEND_INVALID_ARGUMENT;
  *frontend = nullptr;
  try {
    // Held by the unique_ptr until the open has succeeded, so that a bad status or an exception
    // frees the front end and the caller's pointer stays null.
    std::unique_ptr<Velmora2Frontend> opened(new Velmora2Frontend);
    const int status =
        opened->converter.Open(dictionary != nullptr ? dictionary : Velmora2Frontend_DefaultDictionary());
    if (status != VELMORA2_FRONTEND_OK) return status;
    *frontend = opened.release();
    return VELMORA2_FRONTEND_OK;
  } catch (const std::bad_alloc&) {
    return VELMORA2_FRONTEND_OUT_OF_MEMORY;
  }
}

void Velmora2Frontend_Close(Velmora2Frontend* frontend) { delete frontend; }

int Velmora2Frontend_AddUserWords(Velmora2Frontend* frontend, const char* tsv, size_t length, size_t* line) {
  if (frontend == nullptr || (tsv == nullptr && length > 0)) return VELMORA2_FRONTEND_INVALID_ARGUMENT;
  try {
    std::size_t badLine = 0;
    // The converter parses the whole text before it swaps in a new dictionary, so one malformed
    // line means that none of these words are added. A std::string must not be built from a null
    // pointer, hence the empty literal for null with length 0.
    const int status = frontend->converter.AddUserWords(std::string(tsv == nullptr ? "" : tsv, length), badLine);
    if (status != VELMORA2_FRONTEND_OK && line != nullptr) *line = badLine;
    return status;
  } catch (const std::bad_alloc&) {
    return VELMORA2_FRONTEND_OUT_OF_MEMORY;
  }
}

int Velmora2Frontend_LoadUserDictionary(Velmora2Frontend* frontend, const char* path, size_t* line) {
  if (frontend == nullptr || path == nullptr) return VELMORA2_FRONTEND_INVALID_ARGUMENT;
  try {
    // On Linux a directory can be opened for reading and fails only at the read, so it is turned
    // away before the open.
    if (IsDirectory(path)) return VELMORA2_FRONTEND_USER_DICTIONARY_UNREADABLE;
    std::ifstream file(path, std::ios::binary);
    if (!file) return VELMORA2_FRONTEND_USER_DICTIONARY_UNREADABLE;
    std::ostringstream content;
    // An empty file inserts nothing, which sets the failbit of content but leaves text empty; it
    // then passes as a dictionary of length 0.
    content << file.rdbuf();
    if (file.bad()) return VELMORA2_FRONTEND_USER_DICTIONARY_UNREADABLE;
    const std::string text = content.str();
    return Velmora2Frontend_AddUserWords(frontend, text.data(), text.size(), line);
  } catch (const std::bad_alloc&) {
    return VELMORA2_FRONTEND_OUT_OF_MEMORY;
  }
}

int Velmora2Frontend_Analyze(Velmora2Frontend* frontend, const char* text, size_t length,
                             Velmora2Analysis** analysis, size_t* offset) {
  if (analysis != nullptr) *analysis = nullptr;
  if (frontend == nullptr || analysis == nullptr || (text == nullptr && length > 0)) {
    return VELMORA2_FRONTEND_INVALID_ARGUMENT;
  }
  // Declared outside the try so that the handler can free a partly filled analysis when
  // FillAnalysis runs out of memory. Before the new it is null, and deleting null does nothing.
  Velmora2Analysis* result = nullptr;
  try {
    velmora2::frontend::Conversion conversion;
    std::size_t badOffset = 0;
    const int status = frontend->converter.Convert(text == nullptr ? "" : text, length, conversion, badOffset);
    if (status != VELMORA2_FRONTEND_OK) {
      // Only invalid UTF-8 has a position to report; for other failures the caller's offset is
      // left untouched.
      if (status == VELMORA2_FRONTEND_BAD_UTF8 && offset != nullptr) *offset = badOffset;
      return status;
    }
    result = new Velmora2Analysis;
    FillAnalysis(conversion, *result);
    *analysis = result;
    return VELMORA2_FRONTEND_OK;
  } catch (const std::bad_alloc&) {
    delete result;
    return VELMORA2_FRONTEND_OUT_OF_MEMORY;
  }
}

void Velmora2Analysis_Free(Velmora2Analysis* analysis) { delete analysis; }

size_t Velmora2Analysis_LineCount(const Velmora2Analysis* analysis) {
  return analysis == nullptr ? 0 : analysis->lines.size();
}

const char* Velmora2Analysis_Line(const Velmora2Analysis* analysis, size_t index) {
  if (analysis == nullptr || index >= analysis->lines.size()) return nullptr;
  return analysis->lines[index].c_str();
}

const char* Velmora2Analysis_LineShiftJis(const Velmora2Analysis* analysis, size_t index) {
  if (analysis == nullptr || index >= analysis->shiftJis.size()) return nullptr;
  return analysis->shiftJis[index].c_str();
}

size_t Velmora2Analysis_PhraseCount(const Velmora2Analysis* analysis) {
  return analysis == nullptr ? 0 : analysis->phrases.size();
}

const Velmora2Phrase* Velmora2Analysis_Phrase(const Velmora2Analysis* analysis, size_t index) {
  if (analysis == nullptr || index >= analysis->phrases.size()) return nullptr;
  return &analysis->phrases[index];
}

size_t Velmora2Analysis_WarningCount(const Velmora2Analysis* analysis) {
  return analysis == nullptr ? 0 : analysis->warningViews.size();
}

const Velmora2Warning* Velmora2Analysis_Warning(const Velmora2Analysis* analysis, size_t index) {
  if (analysis == nullptr || index >= analysis->warningViews.size()) return nullptr;
  return &analysis->warningViews[index];
}

}  // extern "C"

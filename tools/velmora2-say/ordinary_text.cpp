// velmora2-say -t: ordinary Japanese text through the text front end.
#include "tools/velmora2-say/ordinary_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "tools/common/user_dictionary_file.h"
#include "tools/velmora2-say/speed.h"

#ifdef VELMORA2_SAY_ORDINARY_TEXT
#include "velmora2_frontend.h"
#endif

namespace velmora2 {
namespace tools {

#ifdef VELMORA2_SAY_ORDINARY_TEXT

// Holds the open front end handle for OrdinaryText, which closes it in its destructor.
struct OrdinaryText::Converter {
  Velmora2Frontend* frontend = nullptr;
};

// The handle is closed before the struct that carries it goes. The test covers an object whose
// Open failed and left no converter.
OrdinaryText::~OrdinaryText() {
  if (converter_ != nullptr) Velmora2Frontend_Close(converter_->frontend);
  delete converter_;
}

// Reads the user dictionary before opening the front end, so an unreadable file needs no cleanup.
// `fileError` is true for that case alone; main.cpp turns it into the file exit status and other
// failures into the usage one.
bool OrdinaryText::Open(const std::string& userDictionary, std::string& error, bool& fileError) {
  fileError = false;
  std::vector<std::uint8_t> words;
  if (!userDictionary.empty() && !ReadUserDictionaryFile(userDictionary, words, error)) {
    fileError = true;
    return false;
  }
  Velmora2Frontend* frontend = nullptr;
  int status = Velmora2Frontend_Open(nullptr, &frontend);
  if (status != VELMORA2_FRONTEND_OK) {
    error = "text front end: status " + std::to_string(status) + ": " + Velmora2Frontend_StatusText(status) + " (" +
            Velmora2Frontend_DefaultDictionary() + ")";
    return false;
  }
  if (!userDictionary.empty()) {
    std::size_t line = 0;
    status = Velmora2Frontend_AddUserWords(frontend, reinterpret_cast<const char*>(words.data()), words.size(),
                                           &line);
    if (status != VELMORA2_FRONTEND_OK) {
      // The line number is added only for a syntax error, giving for example "words.txt:3: status
      // ...".
      error = userDictionary + (status == VELMORA2_FRONTEND_USER_DICTIONARY_SYNTAX ? ":" + std::to_string(line) : "") +
              ": status " + std::to_string(status) + ": " + Velmora2Frontend_StatusText(status);
      // The handle is not yet in converter_, so the destructor would not close it.
      Velmora2Frontend_Close(frontend);
      return false;
    }
  }
  // Stored last, so a failed Open leaves Frontend() returning null.
  converter_ = new Converter{frontend};
  return true;
}

Velmora2Frontend* OrdinaryText::Frontend() const { return converter_ == nullptr ? nullptr : converter_->frontend; }

// Needs a successful Open, as converter_ is used without a test. Results are appended to `lines`
// and `warnings`, which are not cleared first. On failure `lines` may already hold some entries,
// so callers should use it only after true.
bool OrdinaryText::ToLines(const std::string& text, std::vector<ShiftJisText>& lines,
                           std::vector<std::string>& warnings, std::string& error) const {
  Velmora2Analysis* analysis = nullptr;
  std::size_t offset = 0;
  const int status = Velmora2Frontend_Analyze(converter_->frontend, text.data(), text.size(), &analysis, &offset);
  if (status != VELMORA2_FRONTEND_OK) {
    error = "text front end: status " + std::to_string(status) + ": " + Velmora2Frontend_StatusText(status);
    if (status == VELMORA2_FRONTEND_BAD_UTF8) error += " (at byte " + std::to_string(offset) + ")";
    return false;
  }
  for (std::size_t i = 0; i < Velmora2Analysis_WarningCount(analysis); ++i) {
    // Stored as a string of its own, because the analysis is freed before returning.
    warnings.push_back(Velmora2Analysis_Warning(analysis, i)->message);
  }
  bool ok = true;
  // A line that fails to convert ends the loop through `ok` instead of returning, so that the
  // analysis is still freed below.
  for (std::size_t i = 0; ok && i < Velmora2Analysis_LineCount(analysis); ++i) {
    ShiftJisText line;
    ok = FromShiftJis(Velmora2Analysis_LineShiftJis(analysis, i), line, error);
    lines.push_back(line);
  }
  Velmora2Analysis_Free(analysis);
  return ok;
}

#else

// Empty, but defined so that the destructor deletes a complete type.
struct OrdinaryText::Converter {};

OrdinaryText::~OrdinaryText() { delete converter_; }

Velmora2Frontend* OrdinaryText::Frontend() const { return nullptr; }

// Leaves `fileError` false, so main.cpp reports the missing front end as a usage error.
bool OrdinaryText::Open(const std::string&, std::string& error, bool& fileError) {
  fileError = false;
  error = "-t: this velmora2-say was built without the text front end (MeCab); give a phonetic string";
  return false;
}

bool OrdinaryText::ToLines(const std::string&, std::vector<ShiftJisText>&, std::vector<std::string>&,
                           std::string& error) const {
  error = "-t: no text front end in this build";
  return false;
}

#endif

namespace {

// Fits the front end to the TextInput interface that the batch uses. It shares ownership, so the
// front end stays open as long as this input exists.
class OrdinaryTextInput : public TextInput {
 public:
  explicit OrdinaryTextInput(std::shared_ptr<const OrdinaryText> text) : text_(std::move(text)) {}

  bool ToPhonetic(const std::string& input, ShiftJisText& phonetic, std::string& error) const override {
    std::vector<ShiftJisText> lines;
    std::vector<std::string> warnings;
    if (!text_->ToLines(input, lines, warnings, error)) return false;
    // A batch writes one file per input line, so a text that the front end splits into several
    // utterances is refused instead of losing all but the first.
    if (lines.size() > 1) {
      error = "the line is too long for one utterance (velmora2-say -t without --batch speaks it)";
      return false;
    }
    // No lines at all is a success with an empty phonetic text, not an error.
    phonetic = lines.empty() ? ShiftJisText() : lines[0];
    return true;
  }

 private:
  std::shared_ptr<const OrdinaryText> text_;
};

}  // namespace

std::unique_ptr<TextInput> MakeOrdinaryTextInput(std::shared_ptr<const OrdinaryText> text) {
  return std::make_unique<OrdinaryTextInput>(std::move(text));
}

std::string OrdinaryTextHint(const std::string& utf8) {
  // Kanji: U+4E00..U+9FFF, three-byte UTF-8 sequences with a lead byte
  // E4..E9; also the iteration mark 々 (E3 80 85).
  for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
    // Plain char may be signed, which would make E4 negative and the range test below fail.
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // 漢 is E6 BC A2 and matches by its lead byte; あ is E3 81 82 and does not. 々 shares the lead E3
    // with kana, so all three bytes are compared. Stepping bytewise is enough, since continuation
    // bytes end at BF.
    if ((lead >= 0xE4 && lead <= 0xE9) || utf8.compare(i, 3, "\xE3\x80\x85") == 0) {
#ifdef VELMORA2_SAY_ORDINARY_TEXT
      return "the text holds kanji: velmora2-say reads phonetic strings; -t reads ordinary Japanese text";
#else
      return "the text holds kanji: velmora2-say reads phonetic strings (kana, marks and number tags)";
#endif
    }
  }
  return std::string();
}

}  // namespace tools
}  // namespace velmora2

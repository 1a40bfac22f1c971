// <say-as>: the text of the element read as letters, digits, a number, a
// date, a time or a phone number, through the front end's own words.
#include "frontend/say_as.h"

#include <cstddef>

#include "frontend/accent_phrases.h"
#include "frontend/character_folding.h"
#include "frontend/counters.h"
#include "frontend/kana.h"
#include "frontend/latin.h"
#include "frontend/notation_lines.h"
#include "frontend/number_text.h"
#include "frontend/number_words.h"
#include "frontend/numbers.h"
#include "frontend/quantity_words.h"
#include "frontend/utf8.h"
#include "frontend/warning.h"
#include "frontend/word.h"

namespace velmora2 {
namespace frontend {
namespace {

// Turns the text of an element into speech pieces according to its kind. SayAsPieces folds and
// trims the content and picks a reader, which checks the form and appends words; AppendNotation
// then makes phrases and notation lines of them. Cardinals and times are first rewritten as plain
// ASCII and read by ReadNumber, while dates, digits and telephone numbers build their words
// directly. Spelling makes its own pieces, since text pieces may fall between the notation.
// Readers may leave words behind when they refuse, so SayAsPieces works on local lists and passes
// them on only after success.
struct SayAsName {
  const char* name;
  SayAs kind;
};
const SayAsName kSayAsNames[] = {
    {"characters", SayAs::kCharacters}, {"cardinal", SayAs::kCardinal}, {"digits", SayAs::kDigits},
    {"date", SayAs::kDate},             {"time", SayAs::kTime},         {"telephone", SayAs::kTelephone},
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }

// The content folded (full-width digits and letters to ASCII) and without
// the white space around it.
std::u32string Folded(const std::string& content) {
  std::vector<CodePoint> points;
  std::size_t bad = 0;
  DecodeUtf8(content.data(), content.size(), points, bad);
  std::u32string text;
  for (const CodePoint& point : FoldCharacters(points)) text.push_back(point.value);
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  // Content of white space only comes out empty: begin runs up to end, and the second loop stops
  // at once.
  return text.substr(begin, end - begin);
}

// Code points of an ASCII text, each over its own byte.
std::vector<CodePoint> AsciiPoints(const std::string& text) {
  // The index serves as begin and end offset only because each character is one byte; text beyond
  // ASCII must not come here.
  std::vector<CodePoint> points;
  for (std::size_t i = 0; i < text.size(); ++i) points.push_back(CodePoint{static_cast<char32_t>(text[i]), i, i + 1});
  return points;
}

// Stops before the last digit, so "007" gives "7" and "000" gives "0". An empty string stays
// empty.
std::string WithoutLeadingZeros(const std::string& digits) {
  std::size_t zeros = 0;
  while (zeros + 1 < digits.size() && digits[zeros] == '0') ++zeros;
  return digits.substr(zeros);
}

// Writes the words as notation lines, one piece each.
void AppendNotation(const std::vector<Word>& words, std::vector<SpeechPiece>& out, std::vector<std::string>& notes) {
  if (words.empty()) return;
  Warnings warnings;
  std::vector<Phrase> phrases = BuildPhrases(words, warnings);
  if (phrases.empty()) return;
  const NotationLines lines = WriteLines(phrases, warnings);
  for (const std::string& line : lines.lines) {
    SpeechPiece piece;
    piece.kind = SpeechPiece::Kind::kNotation;
    piece.text = line;
    out.push_back(piece);
  }
  // Both steps above write to the same warnings, so they are copied once the lines are done.
  for (const Warning& warning : warnings) notes.push_back(warning.message);
}

// Reads a number expression that the front end reads from text (a
// quantity, a time) from the whole of `text`; false when it reads less.
bool ReadWholeNumber(const std::string& text, std::vector<Word>& words, std::vector<std::string>& notes) {
  const std::vector<CodePoint> points = AsciiPoints(text);
  NumberContext context;
  Warnings warnings;
  // ReadNumber returns the position where it stopped, and anything short of the end is a refusal.
  // `words` may have been added to by then, so the caller must discard it on false.
  if (ReadNumber(points, 0, context, words, warnings) != points.size()) return false;
  for (const Warning& warning : warnings) notes.push_back(warning.message);
  return true;
}

// Letter by letter, each its own phrase; characters with no reading of
// their own become text pieces for the front end.
bool SpellCharacters(const std::u32string& text, std::vector<SpeechPiece>& out, std::vector<std::string>& notes) {
  // Gathers readable characters until one has no reading, then writes them out ahead of that
  // character's text piece, which keeps the order. "A漢1" gives notation for A, a text piece for 漢
  // and notation for 1.
  std::vector<Word> words;
  for (char32_t c : text) {
    if (IsSpace(c)) continue;
    Word word;
    word.pos = "名詞";
    word.pos1 = "一般";
    word.surface = ToUtf8(std::u32string(1, c));
    bool spelled = false;
    if (IsLatinLetter(c)) {
      spelled = SpellLetters(std::u32string(1, c), word.morae, word.accent);
    } else if (c >= U'0' && c <= U'9') {
      // A digit is read through a number tag, so 5 becomes "<NUM VAL=5>".
      word = TagWord(std::string("<NUM VAL=") + static_cast<char>(c) + ">", 0, 0);
      spelled = true;
    } else if (IsKatakana(c) || IsHiragana(c)) {
      word = KanaWord(std::u32string(1, ToKatakana(c)), "名詞", "一般", 0, 0);
      // A kana that yields no morae by itself goes out as a text piece instead.
      spelled = !word.morae.empty();
    }
    if (spelled) {
      // The break stands only between two words, so none leads a group, not even after a text
      // piece has emptied the list.
      if (!words.empty()) words.push_back(MarkWord(WordKind::kBreak, 0, 0));
      words.push_back(word);
      continue;
    }
    AppendNotation(words, out, notes);
    words.clear();
    SpeechPiece piece;
    piece.kind = SpeechPiece::Kind::kText;
    piece.text = ToUtf8(std::u32string(1, c));
    out.push_back(piece);
  }
  AppendNotation(words, out, notes);
  return true;
}

// A quantity: an optional sign, digits with thousands commas, an optional
// decimal part.
bool ReadCardinal(const std::u32string& text, std::vector<Word>& words, std::vector<std::string>& notes) {
  std::size_t i = 0;
  std::string sign;
  if (i < text.size() && (text[i] == U'+' || IsMinus(text[i]))) {
    // The signs IsMinus accepts all become the ASCII hyphen, for the ASCII text built below.
    sign = text[i] == U'+' ? "+" : "-";
    ++i;
  }
  std::string digits;
  // A comma is accepted only once a digit has been read, so ",5" stops here with no digits and is
  // refused.
  while (i < text.size() && (IsDigit(text[i]) || (text[i] == U',' && !digits.empty()))) {
    if (text[i] != U',') digits.push_back(static_cast<char>(text[i]));
    ++i;
  }
  // The empty test must come first: with no sign and no digits, i is 0 and text[i - 1] would lie
  // before the text. "1," is refused for its last comma.
  if (digits.empty() || text[i - 1] == U',') return false;
  std::string fraction;
  // A point at the very end is not consumed, so "5." is refused by the check for leftover text.
  if (i + 1 < text.size() && text[i] == U'.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) fraction.push_back(static_cast<char>(text[i]));
    if (fraction.empty()) return false;
  }
  if (i != text.size()) return false;
  // "-0,012.50" is passed on as "-12.50": commas and leading zeros go, zeros of the fraction stay.
  return ReadWholeNumber(sign + WithoutLeadingZeros(digits) + (fraction.empty() ? "" : "." + fraction), words, notes);
}

// The runs of digits of `text`, split at anything else, which must be
// one of `separators`.
bool DigitGroups(const std::u32string& text, const std::u32string& separators, std::vector<std::string>& groups) {
  // Separators in a row make no empty group, so "03--12" gives 03 and 12. True means there is at
  // least one group, and each has at least one digit.
  std::string group;
  for (char32_t c : text) {
    if (IsDigit(c)) {
      group.push_back(static_cast<char>(c));
      continue;
    }
    if (separators.find(c) == std::u32string::npos) return false;
    if (!group.empty()) groups.push_back(group);
    group.clear();
  }
  if (!group.empty()) groups.push_back(group);
  return !groups.empty();
}

// The format tells which group is which: "5/1/2024" as "mdy" gives year 2024, month 5, day 1. The
// number of groups must equal the length of the format.
bool ReadDate(const std::u32string& text, const std::string& format, std::vector<Word>& words) {
  std::vector<std::string> groups;
  if (!DigitGroups(text, U"/-. 年月日", groups) || groups.size() != format.size()) return false;
  std::string parts[3];  // year, month, day
  for (std::size_t i = 0; i < format.size(); ++i) {
    // Any letter but y and m counts as the day, and a repeated letter would overwrite its part, so
    // the format must have passed IsDateFormat.
    const std::size_t part = format[i] == 'y' ? 0 : format[i] == 'm' ? 1 : 2;
    parts[part] = WithoutLeadingZeros(groups[i]);
    // The limit of two digits also keeps std::stoi below within range. A month or day of zero is
    // refused; a year of zero is not.
    if (part > 0 && (parts[part].size() > 2 || parts[part] == "0")) return false;
  }
  // A part the format leaves out is empty, and std::stoi would throw on it.
  if (!parts[1].empty() && std::stoi(parts[1]) > 12) return false;
  if (!parts[2].empty() && std::stoi(parts[2]) > 31) return false;
  if (parts[0].size() > kQuantityDigits) return false;
  // In the order of `parts`, which is why the words come out as year, month, day whatever the
  // format.
  static const char32_t* const kCounters[] = {U"年", U"月", U"日"};
  NumberContext context;
  // A day is a day of the month (1日 is ついたち) with or without a month.
  context.afterMonth = true;
  for (int part = 0; part < 3; ++part) {
    if (parts[part].empty()) continue;
    QuantityWords(parts[part], "", FindCounter(kCounters[part]), context, 0, 0, words);
    context.afterMonth = true;
  }
  return true;
}

bool ReadTime(const std::u32string& text, std::vector<Word>& words, std::vector<std::string>& notes) {
  std::vector<std::string> groups;
  if (!DigitGroups(text, U":.時分秒", groups) || groups.size() > 3) return false;
  // groups[0] is there because DigitGroups returns true only with at least one group.
  std::string hours = WithoutLeadingZeros(groups[0]);
  if (hours.size() > 2) return false;
  std::string canonical = hours;
  // Fills up to hours, minutes and seconds with two digits in the last two: "9時" becomes "9:00:00"
  // and "10:5" becomes "10:05:00".
  for (std::size_t i = 1; i < 3; ++i) {
    const std::string part = i < groups.size() ? groups[i] : "00";
    if (part.size() > 2 || std::stoi(part) > 59) return false;
    canonical += ":" + std::string(part.size() == 1 ? "0" : "") + part;
  }
  return ReadWholeNumber(canonical, words, notes);
}

bool ReadTelephone(const std::u32string& text, std::vector<Word>& words) {
  std::size_t from = 0;
  // This word is added before the digits are checked, so a refusal can leave it in `words`.
  if (!text.empty() && text[0] == U'+') {
    // A country code: プラス and its digits.
    words.push_back(KanaWord(U"プラス", "名詞", "数", 0, 0));
    from = 1;
  }
  std::vector<std::string> groups;
  if (!DigitGroups(text.substr(from), U"-() .", groups)) return false;
  std::string value;
  // Whatever separated the groups becomes one hyphen: "(03) 1234" gives "03-1234". Leading zeros
  // are kept.
  for (const std::string& group : groups) value += (value.empty() ? "" : "-") + group;
  AppendDigitString(value, 0, 0, words);
  return true;
}

}  // namespace

// The match is exact, case included, and `kind` is left as it was when nothing matches.
bool FindSayAs(const std::string& name, SayAs& kind) {
  for (const SayAsName& entry : kSayAsNames) {
    if (name == entry.name) {
      kind = entry.kind;
      return true;
    }
  }
  return false;
}

bool IsDateFormat(const std::string& format) {
  if (format.empty() || format.size() > 3) return false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != 'y' && format[i] != 'm' && format[i] != 'd') return false;
    // Looks for the same letter further on, so "yy" is refused at its first y.
    if (format.find(format[i], i + 1) != std::string::npos) return false;
  }
  return true;
}

// `format` matters only for dates and is not checked here, so it must be empty or accepted by
// IsDateFormat. Empty content is accepted as characters, with no pieces, and refused for the other
// kinds.
bool SayAsPieces(SayAs kind, const std::string& format, const std::string& content, std::vector<SpeechPiece>& out,
                 std::vector<std::string>& notes) {
  const std::u32string text = Folded(content);
  std::vector<Word> words;
  std::vector<std::string> own;
  bool read = false;
  switch (kind) {
    case SayAs::kCharacters: {
      std::vector<SpeechPiece> spelled;
      if (!SpellCharacters(text, spelled, own)) return false;
      out.insert(out.end(), spelled.begin(), spelled.end());
      notes.insert(notes.end(), own.begin(), own.end());
      return true;
    }
    case SayAs::kCardinal:
      read = ReadCardinal(text, words, own);
      break;
    case SayAs::kDigits: {
      std::vector<std::string> groups;
      read = DigitGroups(text, U" ", groups);
      std::string digits;
      // Spaces only divide the writing: "12 34" is read as the one string 1234.
      for (const std::string& group : groups) digits += group;
      if (read) AppendDigitString(digits, 0, 0, words);
      break;
    }
    case SayAs::kDate:
      read = ReadDate(text, format.empty() ? "ymd" : format, words);
      break;
    case SayAs::kTime:
      read = ReadTime(text, words, own);
      break;
    case SayAs::kTelephone:
      read = ReadTelephone(text, words);
      break;
  }
  // Returning before AppendNotation keeps `out` and `notes` untouched on a refusal.
  if (!read) return false;
  AppendNotation(words, out, own);
  notes.insert(notes.end(), own.begin(), own.end());
  return true;
}

}  // namespace frontend
}  // namespace velmora2

// Latin letters read by their Japanese letter names.
#include "frontend/latin.h"

#include "frontend/kana.h"
#include "include/velmora2_frontend.h"

namespace velmora2 {
namespace frontend {
namespace {

// The names of A to Z as Japanese readers say them.
const char32_t* const kLetterNames[26] = {
    U"エー",   U"ビー", U"シー",   U"ディー", U"イー",     U"エフ", U"ジー",   U"エイチ", U"アイ",
    U"ジェー", U"ケー", U"エル",   U"エム",   U"エヌ",     U"オー", U"ピー",   U"キュー", U"アール",
    U"エス",   U"ティー", U"ユー", U"ブイ",   U"ダブリュー", U"エックス", U"ワイ", U"ゼット",
};

// Gives 0 to 25 for a letter in either case, or -1. Full-width forms are first moved down by
// 0xFEE0, so U+FF21 becomes U+0041 and gives 0.
int LetterIndex(char32_t c) {
  if (c >= 0xFF21 && c <= 0xFF3A) c -= 0xFEE0;
  if (c >= 0xFF41 && c <= 0xFF5A) c -= 0xFEE0;
  if (c >= U'A' && c <= U'Z') return static_cast<int>(c - U'A');
  if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a');
  return -1;
}

}  // namespace

const char kLatinWords[] =
    "&\tあんど\n"
    "Wi-Fi\tわいふぁい\n"
    "WiFi\tわいふぁい\n"
    "wifi\tわいふぁい\n"
    "Wi-fi\tわいふぁい\n"
    "e-mail\tいーめ'ーる\n"
    "G7\tじーせ'ぶん\n"
    "G8\tじーえ'いと\n"
    "G20\tじーに'じゅー\n"
    "E-mail\tいーめ'ーる\n";

// The entry returned is a static one that the caller must not free. The dot in "U.S" is accepted
// here and by IsAbbreviationDot too, so a caller that wants it silent has to ask that one first.
const UserEntry* LatinSignAt(const std::vector<CodePoint>& text, std::size_t at) {
  static const UserEntry kDot{{U"ド", U"ッ", U"ト"}, 1};
  static const UserEntry kAt{{U"ア", U"ッ", U"ト"}, 1};
  if (at == 0 || at + 1 >= text.size()) return nullptr;
  const char32_t sign = text[at].value;
  if (sign != U'.' && sign != U'@') return nullptr;
  const char32_t before = text[at - 1].value;
  const char32_t after = text[at + 1].value;
  auto alphanumeric = [](char32_t c) { return IsLatinLetter(c) || (c >= U'0' && c <= U'9'); };
  if (!alphanumeric(before) || !alphanumeric(after)) return nullptr;
  // One neighbour must be a letter: "mp3.com" has a sign here, while "3.5" keeps its decimal
  // point.
  if (!IsLatinLetter(before) && !IsLatinLetter(after)) return nullptr;
  return sign == U'.' ? &kDot : &kAt;
}

bool IsAbbreviationDot(const std::vector<CodePoint>& text, std::size_t at) {
  if (at == 0 || at + 1 >= text.size() || text[at].value != U'.') return false;
  // The letter before the dot must stand alone, so the dot of "example.com" is refused because "l"
  // precedes "e".
  if (!IsLatinLetter(text[at - 1].value) || (at >= 2 && IsLatinLetter(text[at - 2].value))) return false;
  const char32_t after = text[at + 1].value;
  if (IsLatinLetter(after)) return true;
  // The last dot of an abbreviation (U.K.の) when the text goes on.
  return at >= 2 && text[at - 2].value == U'.' && after > U' ' && after != U'\u3000';
}

bool IsArticleA(const std::vector<CodePoint>& text, std::size_t at) {
  if (at < 2 || at + 2 >= text.size() || text[at].value != U'a') return false;
  return text[at - 1].value == U' ' && text[at + 1].value == U' ' && IsLatinLetter(text[at - 2].value) &&
         IsLatinLetter(text[at + 2].value);
}

// Shares LetterIndex with SpellLetters, so whatever passes here has a letter name.
bool IsLatinLetter(char32_t c) { return LetterIndex(c) >= 0; }

bool SpellLetters(const std::u32string& word, std::vector<std::u32string>& morae, int& accent) {
  bool any = false;
  for (char32_t c : word) {
    const int index = LetterIndex(c);
    if (index < 0) continue;
    any = true;
    // Overwritten for each letter, so the last one decides. For NHK the value goes 1, 3, 6, and 6
    // is the ケ of ケー. It counts morae already in the vector, so callers pass an empty one; without
    // a letter it stays unchanged.
    accent = static_cast<int>(morae.size()) + 1;
    bool respelled = false;
    SplitMorae(kLetterNames[index], morae, respelled);
  }
  return any;
}

namespace {

bool AllLatin(const std::string& surface) {
  const std::u32string text = ToCodePoints(surface);
  // Without this test an empty surface would pass the loop and count as latin.
  if (text.empty()) return false;
  for (char32_t c : text) {
    if (!IsLatinLetter(c)) return false;
  }
  return true;
}

}  // namespace

// words and spelled run in parallel by index, so every erase and insert below is done on both.
void SpellLatinRuns(std::vector<Word>& words, std::vector<bool>& spelled, std::size_t from, Warnings& warnings) {
  std::size_t i = from;
  while (i < words.size()) {
    // Fixed words are not touched, and they end a run.
    auto latin = [&](std::size_t k) { return words[k].kind == WordKind::kWord && !words[k].fixed && AllLatin(words[k].surface); };
    if (!latin(i)) {
      ++i;
      continue;
    }
    // The run of latin words written without a gap, and whether the
    // analysis left a part of it unread or cut a single letter off it.
    std::size_t j = i + 1;
    bool spell = spelled[i] || ToCodePoints(words[i].surface).size() == 1;
    // Byte ranges must meet, so a space between two words ends the run.
    while (j < words.size() && latin(j) && words[j].begin == words[j - 1].end) {
      spell = spell || spelled[j] || ToCodePoints(words[j].surface).size() == 1;
      ++j;
    }
    // A lone word is spelled only if it is flagged, so a single letter that the analysis did read
    // keeps its reading. Unflagged "ab" and "c" side by side are spelled as one word, because the
    // single letter shows a bad cut.
    if (!spell || (j == i + 1 && !spelled[i])) {
      i = j;
      continue;
    }
    std::u32string letters;
    for (std::size_t k = i; k < j; ++k) letters += ToCodePoints(words[k].surface);
    // The copy keeps the first word's begin and other fields. What described the old reading is
    // replaced or cleared, and morae must be emptied because SpellLetters appends to it.
    Word word = words[i];
    word.surface = ToUtf8(letters);
    word.end = words[j - 1].end;
    word.pos = "名詞";
    word.pos1 = "固有名詞";
    word.pos2.clear();
    word.rule.clear();
    word.morae.clear();
    const bool cut = letters.size() > kMaxSpelledLetters;
    // Only the reading is cut: with 33 letters, 32 are spelled, but surface and end still cover
    // the whole run, as does the warning.
    SpellLetters(cut ? letters.substr(0, kMaxSpelledLetters) : letters, word.morae, word.accent);
    Warning warning;
    warning.kind = cut ? VELMORA2_WARNING_DROPPED : VELMORA2_WARNING_RESPELLED;
    warning.begin = word.begin;
    warning.end = word.end;
    warning.text = word.surface;
    warning.message = cut ? "spelled the first " + std::to_string(kMaxSpelledLetters) + " letters of \"" + word.surface +
                                "\" and left out the rest; a user dictionary (-u) can give it a reading"
                          : "spelled \"" + word.surface +
                                "\" letter by letter; a user dictionary (-u) can give it another reading";
    warnings.push_back(warning);
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(i), words.begin() + static_cast<std::ptrdiff_t>(j));
    spelled.erase(spelled.begin() + static_cast<std::ptrdiff_t>(i), spelled.begin() + static_cast<std::ptrdiff_t>(j));
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(i), word);
    spelled.insert(spelled.begin() + static_cast<std::ptrdiff_t>(i), true);
    // The run is now one word at i, so the next index is the word that followed the run.
    ++i;
  }
}

}  // namespace frontend
}  // namespace velmora2

/*
 * Gives latin text its Japanese reading: words are spelled by letter names, and a dot or at sign
 * is judged by its direct neighbours. Every letter test goes through one index function, so
 * full-width letters count wherever ASCII ones do.
 */
#include "frontend/latin.h"

#include "frontend/kana.h"

namespace velmora2 {
namespace frontend {
namespace {

// The names of A to Z as Japanese readers say them.
const char32_t* const kLetterNames[26] = {
    U"エー",   U"ビー", U"シー",   U"ディー", U"イー",     U"エフ", U"ジー",   U"エイチ", U"アイ",
    U"ジェー", U"ケー", U"エル",   U"エム",   U"エヌ",     U"オー", U"ピー",   U"キュー", U"アール",
    U"エス",   U"ティー", U"ユー", U"ブイ",   U"ダブリュー", U"エックス", U"ワイ", U"ゼット",
};

int LetterIndex(char32_t c) {
  // Full-width letters lie 0xFEE0 above ASCII: Ｂ (0xFF22) becomes 0x42, index 1.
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
    "E-mail\tいーめ'ーる\n";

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
  // One neighbour must be a letter: 3.14 stays a decimal, while the dot in a1.com is read.
  if (!IsLatinLetter(before) && !IsLatinLetter(after)) return nullptr;
  return sign == U'.' ? &kDot : &kAt;
}

// The dot in U.S also passes LatinSignAt, so the order in which a caller asks the two matters.
bool IsAbbreviationDot(const std::vector<CodePoint>& text, std::size_t at) {
  if (at == 0 || at + 1 >= text.size() || text[at].value != U'.') return false;
  // Only a single letter counts: the S in U.S.A. has a dot before it, but the e in example.com
  // follows an l.
  if (!IsLatinLetter(text[at - 1].value) || (at >= 2 && IsLatinLetter(text[at - 2].value))) return false;
  const char32_t after = text[at + 1].value;
  if (IsLatinLetter(after)) return true;
  // The last dot of an abbreviation (U.K.の) when the text goes on.
  return at >= 2 && text[at - 2].value == U'.' && after > U' ' && after != U'\u3000';
}

bool IsLatinLetter(char32_t c) { return LetterIndex(c) >= 0; }

bool SpellLetters(const std::u32string& word, std::vector<std::u32string>& morae, int& accent) {
  bool any = false;
  for (char32_t c : word) {
    const int index = LetterIndex(c);
    if (index < 0) continue;
    any = true;
    // Each letter overwrites the accent, so the last one wins: NHK gives 1, 3, then 6, the ケ.
    // Morae already in the vector are counted too.
    accent = static_cast<int>(morae.size()) + 1;
    bool respelled = false;
    SplitMorae(kLetterNames[index], morae, respelled);
  }
  return any;
}

}  // namespace frontend
}  // namespace velmora2

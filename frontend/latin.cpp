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

bool IsLatinLetter(char32_t c) { return LetterIndex(c) >= 0; }

bool SpellLetters(const std::u32string& word, std::vector<std::u32string>& morae, int& accent) {
  bool any = false;
  for (char32_t c : word) {
    const int index = LetterIndex(c);
    if (index < 0) continue;
    any = true;
    accent = static_cast<int>(morae.size()) + 1;
    bool respelled = false;
    SplitMorae(kLetterNames[index], morae, respelled);
  }
  return any;
}

}  // namespace frontend
}  // namespace velmora2

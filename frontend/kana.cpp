// Kana as the engine says them: its morae, respellings, and hiragana.
#include "frontend/kana.h"

#include <cstring>

namespace velmora2 {
namespace frontend {
namespace {

// Every mora the engine's kana reader knows, in katakana (it reads the same
// morae in hiragana), one or two characters each.
const char32_t* const kEngineMorae[] = {
    U"ア", U"イ", U"ウ", U"エ", U"オ", U"ヲ",
    U"カ", U"キ", U"ク", U"ケ", U"コ",
    U"サ", U"ス", U"スィ", U"セ", U"ソ",
    U"タ", U"テ", U"ト", U"ティ", U"トゥ",
    U"ナ", U"ニ", U"ヌ", U"ネ", U"ノ",
    U"ハ", U"ヒ", U"ヘ", U"ホ",
    U"マ", U"ミ", U"ム", U"メ", U"モ",
    U"ラ", U"リ", U"ル", U"レ", U"ロ",
    U"ガ", U"ギ", U"グ", U"ゲ", U"ゴ",
    U"ザ", U"ズ", U"ズィ", U"ゼ", U"ゾ",
    U"ダ", U"デ", U"ド", U"ディ", U"ドゥ",
    U"バ", U"ビ", U"ブ", U"ベ", U"ボ",
    U"パ", U"ピ", U"プ", U"ペ", U"ポ",
    U"ヤ", U"ユ", U"イェ", U"ヨ",
    U"キャ", U"キュ", U"キェ", U"キョ",
    U"シ", U"シャ", U"シュ", U"シェ", U"ショ",
    U"チ", U"チャ", U"チュ", U"チェ", U"チョ",
    U"ニャ", U"ニュ", U"ニェ", U"ニョ",
    U"ヒャ", U"ヒュ", U"ヒェ", U"ヒョ",
    U"ミャ", U"ミュ", U"ミェ", U"ミョ",
    U"リャ", U"リュ", U"リェ", U"リョ",
    U"ギャ", U"ギュ", U"ギェ", U"ギョ",
    U"ジ", U"ジャ", U"ジュ", U"ジェ", U"ジョ",
    U"デュ",
    U"ビャ", U"ビュ", U"ビェ", U"ビョ",
    U"ピャ", U"ピュ", U"ピェ", U"ピョ",
    U"テュ",
    U"ワ", U"ウィ", U"ウェ", U"ウォ",
    U"ツ", U"ツァ", U"ツィ", U"ツェ", U"ツォ",
    U"フ", U"ファ", U"フィ", U"フェ", U"フォ",
    U"ン", U"ッ", U"ー",
};

// Kana the engine has no row for, and the nearest kana it says. Tried
// before the single characters, longest first.
struct Respelling {
  const char32_t* from;
  const char32_t* to;
};
const Respelling kRespellings[] = {
    {U"ヴァ", U"バ"}, {U"ヴィ", U"ビ"}, {U"ヴェ", U"ベ"}, {U"ヴォ", U"ボ"}, {U"ヴュ", U"ビュ"},
    {U"ヴャ", U"ビャ"}, {U"ヴョ", U"ビョ"}, {U"ヴ", U"ブ"},
    {U"フュ", U"ヒュ"}, {U"フャ", U"ヒャ"}, {U"フョ", U"ヒョ"},
    {U"クァ", U"クア"}, {U"クィ", U"クイ"}, {U"クェ", U"クエ"}, {U"クォ", U"クオ"}, {U"クヮ", U"クワ"},
    {U"グァ", U"グア"}, {U"グィ", U"グイ"}, {U"グェ", U"グエ"}, {U"グォ", U"グオ"}, {U"グヮ", U"グワ"},
    {U"ヂャ", U"ジャ"}, {U"ヂュ", U"ジュ"}, {U"ヂョ", U"ジョ"}, {U"ヂェ", U"ジェ"}, {U"ヂ", U"ジ"},
    {U"ヅァ", U"ザ"}, {U"ヅィ", U"ズィ"}, {U"ヅェ", U"ゼ"}, {U"ヅォ", U"ゾ"}, {U"ヅ", U"ズ"},
    {U"シィ", U"シ"}, {U"ジィ", U"ジ"}, {U"チィ", U"チ"}, {U"ヂィ", U"ジ"},
    {U"トィ", U"ティ"}, {U"ドィ", U"ディ"}, {U"ホゥ", U"ホ"}, {U"ウゥ", U"ウ"},
    {U"イィ", U"イ"}, {U"ヒィ", U"ヒ"}, {U"スェ", U"セ"},
    {U"ヰ", U"イ"}, {U"ヱ", U"エ"}, {U"ヵ", U"カ"}, {U"ヶ", U"ケ"}, {U"ヮ", U"ワ"},
    {U"ァ", U"ア"}, {U"ィ", U"イ"}, {U"ゥ", U"ウ"}, {U"ェ", U"エ"}, {U"ォ", U"オ"},
    {U"ャ", U"ヤ"}, {U"ュ", U"ユ"}, {U"ョ", U"ヨ"}, {U"ヷ", U"バ"}, {U"ヺ", U"ボ"},
};

std::size_t Length(const char32_t* s) {
  std::size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

bool StartsWith(const std::u32string& text, std::size_t at, const char32_t* prefix, std::size_t n) {
  if (at + n > text.size()) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (text[at + i] != prefix[i]) return false;
  }
  return true;
}

// The engine mora of 2 or 1 characters at `at`, or 0 characters.
std::size_t EngineMoraAt(const std::u32string& text, std::size_t at) {
  std::size_t best = 0;
  for (const char32_t* mora : kEngineMorae) {
    const std::size_t n = Length(mora);
    if (n > best && StartsWith(text, at, mora, n)) best = n;
  }
  return best;
}

}  // namespace

bool IsKatakana(char32_t c) { return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC; }
bool IsHiragana(char32_t c) { return c >= 0x3041 && c <= 0x3096; }
char32_t ToKatakana(char32_t c) { return IsHiragana(c) ? c + 0x60 : c; }

bool SplitMorae(const std::u32string& kana, std::vector<std::u32string>& morae, bool& respelled) {
  std::u32string text;
  bool allKana = true;
  for (char32_t c : kana) {
    const char32_t k = ToKatakana(c);
    if (IsKatakana(k)) {
      text.push_back(k);
    } else {
      allKana = false;
    }
  }
  std::size_t at = 0;
  while (at < text.size()) {
    // A mora of the engine wins where it is at least as long as a
    // respelling; the respellings cover the rest.
    const std::size_t engine = EngineMoraAt(text, at);
    const Respelling* respelling = nullptr;
    std::size_t respellingLength = 0;
    for (const Respelling& r : kRespellings) {
      const std::size_t n = Length(r.from);
      if (n > respellingLength && StartsWith(text, at, r.from, n)) {
        respelling = &r;
        respellingLength = n;
      }
    }
    if (engine > 0 && engine >= respellingLength) {
      morae.push_back(text.substr(at, engine));
      at += engine;
      continue;
    }
    if (respelling != nullptr) {
      respelled = true;
      const std::u32string replacement = respelling->to;
      std::size_t k = 0;
      while (k < replacement.size()) {
        const std::size_t n = EngineMoraAt(replacement, k);
        morae.push_back(replacement.substr(k, n));
        k += n;
      }
      at += respellingLength;
      continue;
    }
    // Nothing left that the tables cover (cannot happen for katakana, whose
    // every character is listed in one of them); skip it.
    allKana = false;
    ++at;
  }
  return allKana;
}

std::u32string MoraToHiragana(const std::u32string& mora) {
  std::u32string out;
  for (char32_t c : mora) {
    out.push_back(c >= 0x30A1 && c <= 0x30F6 ? c - 0x60 : c);
  }
  return out;
}

}  // namespace frontend
}  // namespace velmora2

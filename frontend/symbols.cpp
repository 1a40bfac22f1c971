// Symbols read as words or marks (see symbols.h).
#include "frontend/symbols.h"

#include "frontend/number_text.h"
#include "frontend/number_words.h"
#include "include/velmora2_frontend.h"

namespace velmora2 {
namespace frontend {
namespace {

// Symbols with a reading of their own: katakana, "'" after the accented
// mora, and the part of speech the phrase builder joins them by.
struct SymbolReading {
  char32_t symbol;
  const char32_t* kana;
  const char* pos;
  const char* pos1;
};

const SymbolReading kSymbols[] = {
    {U'★', U"ホ'シ", "名詞", "一般"},
    {U'☆', U"ホ'シ", "名詞", "一般"},
};

// The weekdays, as said after a date.
struct Weekday {
  char32_t kanji;
  const char32_t* kana;
};

const Weekday kWeekdays[] = {
    {U'月', U"ゲツヨ'ービ"}, {U'火', U"カヨ'ービ"}, {U'水', U"スイヨ'ービ"}, {U'木', U"モクヨ'ービ"},
    {U'金', U"キンヨ'ービ"}, {U'土', U"ドヨ'ービ"}, {U'日', U"ニチヨ'ービ"},
};

bool IsOpening(char32_t c) { return c == U'(' || c == U'（'; }
bool IsClosing(char32_t c) { return c == U')' || c == U'）'; }

}  // namespace

std::size_t ReadSymbol(const std::vector<CodePoint>& text, std::size_t at, bool afterDate, std::vector<Word>& words) {
  const CodePoint& point = text[at];
  const char32_t c = point.value;
  const bool afterDigit = at > 0 && IsDigit(text[at - 1].value);
  if ((c == U'+' || c == U'＋') && afterDigit && DigitAt(text, at + 1)) {
    // 3+4: さん / た'す / よん.
    words.push_back(KanaWord(U"タ'ス", "動詞", "自立", point.begin, point.end));
    return 1;
  }
  if ((c == U'=' || c == U'＝') && afterDigit && DigitAt(text, at + 1)) {
    // 3+4=7: the sum is said with わ (よ'んわ / な'な).
    words.push_back(KanaWord(U"ワ", "助詞", "係助詞", point.begin, point.end));
    return 1;
  }
  for (const SymbolReading& reading : kSymbols) {
    if (reading.symbol == c && DigitAt(text, at + 1)) {
      // A rating (★5つ): the star is not said.
      words.push_back(MarkWord(WordKind::kSoftPause, point.begin, point.end));
      return 1;
    }
    // Said only where it stands for a word in a sentence (気分は★です);
    // at the start of a line or alone it is a decoration, dropped as before.
    const bool inSentence = at > 0 && text[at - 1].value >= U'ぁ';
    if (reading.symbol == c && inSentence) {
      words.push_back(KanaWord(reading.kana, reading.pos, reading.pos1, point.begin, point.end));
      return 1;
    }
  }
  if (c == U'♪' || c == U'♫' || c == U'♬') {
    // A note is not said; it parts the words around it as an emoji does.
    words.push_back(MarkWord(WordKind::kSoftPause, point.begin, point.end));
    return 1;
  }
  if (c == U'→' || c == U'⇒' || c == U'←') {
    words.push_back(MarkWord(WordKind::kPause, point.begin, point.end, VELMORA2_PAUSE_COMMA));
    return 1;
  }
  if (afterDate && IsOpening(c) && at + 2 < text.size() && IsClosing(text[at + 2].value)) {
    // 3日(金): the weekday, said in a phrase of its own without pauses.
    for (const Weekday& day : kWeekdays) {
      if (day.kanji == text[at + 1].value) {
        words.push_back(KanaWord(day.kana, "名詞", "副詞可能", point.begin, text[at + 2].end));
        return 3;
      }
    }
  }
  return 0;
}

}  // namespace frontend
}  // namespace velmora2

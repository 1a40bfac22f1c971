// A quantity (integer digits, a decimal part, a counter) as words.
#include "frontend/quantity_words.h"

#include "frontend/kana.h"
#include "frontend/number_text.h"
#include "frontend/number_words.h"

namespace velmora2 {
namespace frontend {

namespace {

// Appends the words of an integer of at most four digits with an optional
// counter: its tag, except where the engine's reading differs from a
// reader's.
void IntegerWords(const std::string& digits, const std::u32string& counterText, const char* mode, std::size_t begin,
                  std::size_t end, std::vector<Word>& words) {
  if (digits == "1" && counterText == U"にち" && mode == nullptr) {
    // The engine's ついたち has no nucleus; it is ついたち'.
    words.push_back(KanaWord(U"ツイタチ'", "名詞", "数", begin, end));
    return;
  }
  if (counterText == U"にち" && mode == nullptr && DayCountKana(digits) != nullptr) {
    // ふつか to とおか and はつか, unaccented as the engine says them, but
    // written in kana so that a particle after them can take the nucleus
    // as after any unaccented word (はつかま'で).
    words.push_back(KanaWord(PlainKatakana(DayCountKana(digits)), "名詞", "数", begin, end));
    return;
  }
  if (digits == "110" && counterText == U"ばん" && mode == nullptr) {
    // The police's number is said ひゃくとおばん.
    words.push_back(KanaWord(U"ヒャクト'ーバン", "名詞", "数", begin, end));
    return;
  }
  if (digits == "2" && counterText == U"にん" && mode == nullptr) {
    // Nor has its ふたり: it is ふたり'.
    words.push_back(KanaWord(U"フタリ'", "名詞", "数", begin, end));
    return;
  }
  const bool voiced = mode != nullptr ? mode[1] >= 'b' && mode[1] <= 'e'
                                      : counterText == U"ふん" || counterText == U"ほん" || counterText == U"ひき";
  if (digits.size() == 4 && digits[0] >= '2' && digits.compare(1, 3, "000") == 0 && !counterText.empty() && !voiced &&
      !HasAccentMark(counterText)) {
    // Before a counter the engine leaves 2000 to 9000 without a nucleus;
    // a reader keeps the thousands word's (さんぜ'んえん). A counter that
    // changes no sound and has no nucleus of its own is written after the
    // plain number.
    words.push_back(TagWord(QuantityTag(digits, "", U"", nullptr), begin, end));
    words.push_back(KanaWord(PlainKatakana(counterText), "名詞", "接尾", begin, end));
    return;
  }
  words.push_back(TagWord(QuantityTag(digits, "", counterText, mode), begin, end));
}

}  // namespace

// Appends the words of a quantity: integer digits (any number), an
// optional decimal part and counter.
void QuantityWords(std::string digits, const std::string& fraction, const Counter* counter, NumberContext& context,
                   std::size_t begin, std::size_t end, std::vector<Word>& words) {
  std::u32string counterText = counter != nullptr ? counter->reading : U"";
  const char* mode = counter != nullptr ? counter->mode : nullptr;
  std::size_t zeros = 0;
  while (zeros + 1 < digits.size() && digits[zeros] == '0') ++zeros;
  digits.erase(0, zeros);
  if (digits.size() > kQuantityDigits) {
    // Beyond sixteen digits (a part of a date or fraction too), digit by digit.
    AppendDigitString(digits + (fraction.empty() ? "" : "." + fraction), begin, end, words);
    if (!counterText.empty()) words.push_back(KanaWord(PlainKatakana(counterText), "名詞", "接尾", begin, end));
    return;
  }
  if (counter != nullptr && counter->day && !context.afterMonth && digits == "1" && fraction.empty()) {
    // Without a month, 1日 is one day (いちにち); ついたち is the first of a month.
    mode = "IaF";
  }
  if (counter != nullptr) context.afterMonth = counter->month;
  if (counter != nullptr && std::u32string(counter->surface) == U"日間" && fraction.empty()) {
    // 3日間 is みっか'かん: the day's own reading and かん.
    if (const char32_t* day = DayCountKana(digits)) {
      words.push_back(KanaWord(std::u32string(day) + U"カン", "名詞", "数", begin, end));
    } else {
      words.push_back(TagWord(QuantityTag(digits, "", U"にち", "IaF"), begin, end));
      words.push_back(KanaWord(U"カン", "名詞", "接尾", begin, end));
    }
    return;
  }
  if (!fraction.empty() && HasAccentMark(counterText)) {
    // The engine appends a counter after the decimal digits as written, so
    // that the last digit's nucleus and the counter's share one phrase:
    // the last digit is said with the counter, without its own nucleus
    // (29.1% is にじゅうきゅうてん / いちぱーせ'んと).
    const char last = fraction.back();
    const std::string before = fraction.substr(0, fraction.size() - 1);
    std::size_t unit = fraction.size();
    while (unit >= 6) unit -= 4;
    const bool inGroup = unit >= 2;
    if (before.empty()) {
      words.push_back(TagWord(QuantityTag(digits, "", U"てん", "TaO"), begin, end));
    } else {
      words.push_back(TagWord(QuantityTag(digits, before, U"", nullptr), begin, end));
      Word boundary;
      boundary.kind = WordKind::kBreak;
      words.push_back(boundary);
    }
    std::u32string kana = FractionDigitKana(last, inGroup);
    for (char32_t c : counterText) kana.push_back(c == U'\'' ? c : ToKatakana(c));
    words.push_back(KanaWord(kana, "名詞", "数", begin, end));
    return;
  }
  if (digits.size() > 4 && fraction.empty()) {
    // The engine pauses after まん, おく and ちょう; a reader does not. The
    // groups above the last four digits are written as kana words.
    const std::size_t groups = (digits.size() + 3) / 4;
    int lastUnit = 0;  // 0 万, 1 億, 2 兆: the unit of the last group written
    for (std::size_t g = groups; g-- > 1;) {
      const std::size_t stop = digits.size() - 4 * g;
      const std::size_t start = stop >= 4 ? stop - 4 : 0;
      const int value = std::stoi(digits.substr(start, stop - start));
      if (value > 0) {
        // Each group is a phrase of its own, as the engine makes its number words.
        words.push_back(LargeGroupWord(value, static_cast<int>(g - 1), begin, end));
        lastUnit = static_cast<int>(g - 1);
        words.push_back(MarkWord(WordKind::kBreak, begin, end));
      }
    }
    const int rest = std::stoi(digits.substr(digits.size() - 4));
    if (rest > 0) {
      IntegerWords(std::to_string(rest), counterText, mode, begin, end, words);
    } else {
      // 三百万円: the counter joins the last group's word. After 万 it
      // changes its sound as after ん (いちまんぼん); a counter with a
      // nucleus of its own keeps it (いちまんえ'んさつ); otherwise after 万
      // the nucleus stays on ま, and after 億 and 兆 it moves onto the unit
      // (いちおく'えん, いっちょ'うえん).
      words.pop_back();
      Word& last = words.back();
      const std::u32string changed = lastUnit == 0 ? AfterMoraicNasal(counterText, mode) : counterText;
      const std::size_t mark = changed.find(U'\'');
      const int numberMorae = static_cast<int>(last.morae.size());
      bool respelled = false;
      SplitMorae(Katakana(changed.substr(0, mark)), last.morae, respelled);
      if (mark != std::u32string::npos) {
        last.accent = static_cast<int>(last.morae.size());
        SplitMorae(Katakana(changed.substr(mark + 1)), last.morae, respelled);
      } else if (!changed.empty() && lastUnit >= 1) {
        int k = numberMorae;
        while (k > 1 && (last.morae[k - 1] == U"ン" || last.morae[k - 1] == U"ー" || last.morae[k - 1] == U"ッ")) --k;
        last.accent = k;
      }
    }
    return;
  }
  if (fraction.empty()) {
    IntegerWords(digits, counterText, mode, begin, end, words);
  } else {
    words.push_back(TagWord(QuantityTag(digits, fraction, counterText, mode), begin, end));
  }
}

}  // namespace frontend
}  // namespace velmora2

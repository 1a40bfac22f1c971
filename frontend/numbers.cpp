// Number expressions of digits in text: the shapes tried in order.
#include "frontend/numbers.h"

#include <cctype>

#include "frontend/counters.h"
#include "frontend/number_shapes.h"
#include "frontend/number_text.h"
#include "frontend/number_words.h"

namespace velmora2 {
namespace frontend {

namespace {

// Whether 郵便番号 stands among the few characters before text[at].
bool AfterPostalWords(const std::vector<CodePoint>& text, std::size_t at) {
  static const std::u32string kWords = U"郵便番号";
  const std::size_t from = at > kWords.size() + 2 ? at - kWords.size() - 2 : 0;
  std::u32string before;
  for (std::size_t k = from; k < at; ++k) before.push_back(text[k].value);
  return before.find(kWords) != std::u32string::npos;
}

}  // namespace

std::size_t ReadNumber(const std::vector<CodePoint>& text, std::size_t at, NumberContext& context,
                       std::vector<Word>& words, Warnings& warnings) {
  std::size_t i = at;
  const bool startOfWord = at == 0 || !(IsDigit(text[at - 1].value) || (text[at - 1].value < 0x80 &&
                                                                         std::isalpha(static_cast<int>(text[at - 1].value))));
  // A sign or a currency mark before the digits.
  const char32_t* prefix = nullptr;
  const Counter* currency = nullptr;
  if (startOfWord && i + 1 < text.size() && DigitAt(text, i + 1)) {
    const char32_t c = text[i].value;
    if (IsMinus(c) && c != U'ー') {
      prefix = U"マイナス";
      ++i;
    } else if (c == U'+') {
      prefix = U"プラス";
      ++i;
    } else if (c == U'¥' || c == U'￥' || c == U'\\') {
      currency = FindCounter(U"円");
      ++i;
    } else if (c == U'$') {
      currency = FindCounter(U"ドル");
      ++i;
    } else if (c == U'〒' && IsPostcode(text, i + 1)) {
      // The postal mark is said, as it is before a space (〒 150-0002),
      // except right after the words it stands for (郵便番号は〒100-0001).
      if (!AfterPostalWords(text, i)) prefix = U"ユービンバ'ンゴー";
      ++i;
    }
  }
  if (!DigitAt(text, i)) return 0;
  const std::size_t first = i;
  std::vector<Word> out;
  if (prefix != nullptr) out.push_back(KanaWord(prefix, "名詞", "数", text[at].begin, text[at].end));

  std::size_t stop = ReadNativeCount(text, first, out);
  if (stop == 0) stop = ReadDigitString(text, first, out);
  if (stop == 0) {
    // The integer part, with thousands commas.
    std::size_t j = i;
    while (DigitAt(text, j)) ++j;
    while (j + 3 < text.size() + 0 && text[j].value == U',' && DigitAt(text, j + 1) && DigitAt(text, j + 2) &&
           DigitAt(text, j + 3) && !DigitAt(text, j + 4)) {
      j += 4;
    }
    std::string digits = DigitsOf(text, i, j);
    // Units written in kanji after digits: 1億2000万, 3万5千, 2千.
    if (digits.size() <= kQuantityDigits && j < text.size() &&
        (LargeUnit(text[j].value) > 0 || (SmallUnit(text[j].value) > 0 && digits.size() == 1))) {
      std::size_t k = i;
      const std::string value = ReadUnits(text, k);
      if (!value.empty()) {
        digits = value;
        j = k;
      }
    }
    stop = ReadTime(text, first, j, digits, context, out, warnings);
    if (stop == 0) stop = ReadDateOrFraction(text, first, j, digits, out);
    if (stop == 0) {
      stop = ReadQuantity(text, first, j, digits, currency, context, out, warnings);
      // A range: 1～3, 10~20.
      if (IsWaveDash(text, stop) && DigitAt(text, stop + 1)) {
        out.push_back(KanaWord(U"カラ", "助詞", "格助詞", text[stop].begin, text[stop].end));
        stop += 1 + ReadNumber(text, stop + 1, context, out, warnings);
      }
    }
  }
  words.insert(words.end(), out.begin(), out.end());
  return stop - at;
}

}  // namespace frontend
}  // namespace velmora2

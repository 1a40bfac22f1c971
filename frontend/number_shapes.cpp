// The shapes a number expression of digits can take (see number_shapes.h).
#include "frontend/number_shapes.h"

#include "frontend/kana.h"
#include "frontend/number_text.h"
#include "frontend/number_words.h"
#include "frontend/quantity_words.h"
#include "include/velmora2_frontend.h"

namespace velmora2 {
namespace frontend {

// Things counted in native numerals: 1つ to 9つ, and 3つ目.
std::size_t ReadNativeCount(const std::vector<CodePoint>& text, std::size_t first, std::vector<Word>& out) {
  const std::size_t i = first;
  if (!(DigitAt(text, i) && !DigitAt(text, i + 1) && text[i].value != U'0' && i + 1 < text.size() &&
        text[i + 1].value == U'つ')) {
    return 0;
  }
  static const char32_t* const kNative[] = {U"",      U"ヒト'ツ", U"フタツ'", U"ミッツ'",  U"ヨッツ'",
                                            U"イツ'ツ", U"ムッツ'", U"ナナ'ツ", U"ヤッツ'", U"ココ'ノツ"};
  if (i + 2 < text.size() && text[i + 2].value == U'目') {
    // 3つ目: みっつ'め.
    std::u32string ordinal;
    for (char32_t c : std::u32string(kNative[text[i].value - U'0'])) {
      if (c != U'\'') ordinal.push_back(c);
    }
    out.push_back(KanaWord(ordinal + U"'メ", "名詞", "数", text[i].begin, text[i + 2].end));
    return i + 3;
  }
  out.push_back(KanaWord(kNative[text[i].value - U'0'], "名詞", "数", text[i].begin, text[i + 1].end));
  return i + 2;
}

// Phone numbers and codes: digit groups joined by hyphens, two hyphens or
// more, a first group that starts with 0, or a postcode (100-0001).
std::size_t ReadDigitString(const std::vector<CodePoint>& text, std::size_t first, std::vector<Word>& out) {
  const std::size_t i = first;
  std::size_t j = i;
  int hyphens = 0;
  while (true) {
    while (DigitAt(text, j)) ++j;
    if (j + 1 < text.size() && IsMinus(text[j].value) && DigitAt(text, j + 1)) {
      ++hyphens;
      ++j;
      continue;
    }
    break;
  }
  const bool postcode = IsPostcode(text, i);
  if (!(hyphens >= 2 || (hyphens == 1 && text[i].value == U'0') || postcode)) return 0;
  std::string value;
  for (std::size_t k = i; k < j; ++k) value.push_back(IsDigit(text[k].value) ? static_cast<char>(text[k].value) : '-');
  AppendDigitString(value, text[i].begin, text[j - 1].end, out);
  return j;
}

// A time: 10:30, 10:30:15, and a range of times 10:00～18:00.
std::size_t ReadTime(const std::vector<CodePoint>& text, std::size_t first, std::size_t integerEnd,
                     const std::string& digits, NumberContext& context, std::vector<Word>& out, Warnings& warnings) {
  const std::size_t i = first;
  const std::size_t j = integerEnd;
  if (!(j + 2 < text.size() + 0 && text[j].value == U':' && DigitAt(text, j + 1) && DigitAt(text, j + 2) &&
        !DigitAt(text, j + 3) && digits.size() <= 2)) {
    return 0;
  }
  const std::size_t end = j + 3;
  const std::string minutes = DigitsOf(text, j + 1, j + 3);
  out.push_back(TagWord(QuantityTag(std::to_string(std::stoi(digits)), "", U"じ", nullptr), text[i].begin,
                        text[j].begin));
  std::size_t stop = end;
  if (std::stoi(minutes) > 0) {
    out.push_back(TagWord(QuantityTag(std::to_string(std::stoi(minutes)), "", U"ふん", nullptr), text[j].begin,
                          text[end - 1].end));
  }
  if (stop + 2 < text.size() + 0 && text[stop].value == U':' && DigitAt(text, stop + 1) && DigitAt(text, stop + 2)) {
    const std::string seconds = DigitsOf(text, stop + 1, stop + 3);
    if (std::stoi(seconds) > 0) {
      out.push_back(TagWord(QuantityTag(std::to_string(std::stoi(seconds)), "", U"びょー", nullptr),
                            text[stop].begin, text[stop + 2].end));
    }
    stop += 3;
  }
  if (IsWaveDash(text, stop) && DigitAt(text, stop + 1)) {
    // 10:00～18:00: じゅ'うじから / じゅうはち'じまで.
    out.push_back(KanaWord(U"カラ", "助詞", "格助詞", text[stop].begin, text[stop].end));
    const std::size_t rest = ReadNumber(text, stop + 1, context, out, warnings);
    const std::size_t after = stop + 1 + rest;
    bool secondIsTime = false;
    for (std::size_t k = stop + 1; k < after; ++k) secondIsTime = secondIsTime || text[k].value == U':';
    const bool particleFollows = after < text.size() && text[after].value >= U'ぁ' && text[after].value <= U'ゖ' &&
                                 !(text[after].value == U'で' && after + 1 < text.size() && text[after + 1].value == U'す');
    if (rest > 0 && secondIsTime && !particleFollows) {
      out.push_back(KanaWord(U"マデ", "助詞", "副助詞", text[after - 1].begin, text[after - 1].end));
    }
    return after;
  }
  return stop;
}

// A date 2024/3/1, a month and day 12/24, or a fraction 1/2.
std::size_t ReadDateOrFraction(const std::vector<CodePoint>& text, std::size_t first, std::size_t integerEnd,
                               const std::string& digits, std::vector<Word>& out) {
  const std::size_t i = first;
  const std::size_t j = integerEnd;
  if (!(j + 1 < text.size() && text[j].value == U'/' && DigitAt(text, j + 1))) return 0;
  std::size_t k = j + 1;
  while (DigitAt(text, k)) ++k;
  const std::string second = DigitsOf(text, j + 1, k);
  if (k + 1 < text.size() && text[k].value == U'/' && DigitAt(text, k + 1)) {
    std::size_t m = k + 1;
    while (DigitAt(text, m)) ++m;
    const std::string third = DigitsOf(text, k + 1, m);
    NumberContext dated;
    QuantityWords(digits, "", FindCounter(U"年"), dated, text[i].begin, text[j].begin, out);
    QuantityWords(second, "", FindCounter(U"月"), dated, text[j].begin, text[k].begin, out);
    QuantityWords(third, "", FindCounter(U"日"), dated, text[k].begin, text[m - 1].end, out);
    return m;
  }
  const int month = digits.size() <= 2 ? std::stoi(digits) : 0;
  const int day = second.size() <= 2 ? std::stoi(second) : 0;
  if (month >= 1 && month <= 12 && day >= 13 && day <= 31) {
    // 12/24: a month and a day (a fraction with such a denominator is
    // rare; 1/2 and 3/4 stay fractions).
    NumberContext dated;
    QuantityWords(digits, "", FindCounter(U"月"), dated, text[i].begin, text[j].begin, out);
    QuantityWords(second, "", FindCounter(U"日"), dated, text[j].begin, text[k - 1].end, out);
    return k;
  }
  // numerator/denominator: the denominator is said first.
  NumberContext plain;
  QuantityWords(second, "", nullptr, plain, text[j].begin, text[k - 1].end, out);
  out.push_back(KanaWord(U"ブンノ", "名詞", "接尾", text[j].begin, text[j].end));
  QuantityWords(digits, "", nullptr, plain, text[i].begin, text[j].begin, out);
  return k;
}

// A quantity: the integer, a decimal part, a counter or a currency, a
// unit 万 億 兆 after a decimal, or a counter shared by a range (3～5日).
std::size_t ReadQuantity(const std::vector<CodePoint>& text, std::size_t first, std::size_t integerEnd,
                         const std::string& digits, const Counter* currency, NumberContext& context,
                         std::vector<Word>& out, Warnings& warnings) {
  std::size_t j = integerEnd;
  // A decimal part.
  std::string fraction;
  if (j + 1 < text.size() && text[j].value == U'.' && DigitAt(text, j + 1)) {
    std::size_t k = j + 1;
    while (DigitAt(text, k)) ++k;
    fraction = DigitsOf(text, j + 1, k);
    j = k;
  }

  std::size_t counterLength = 0;
  const Counter* counter = MatchCounter(text, j, counterLength);
  if (counter == nullptr) counter = currency;
  // A decimal before 万, 億 or 兆 (1.5万円): the unit and a counter after it
  // are said with the last digit, as a counter with a nucleus is: 万 on
  // its ま, 億 and 兆 on the digit before them.
  std::u32string unitCounter;
  Counter unitAsCounter{U"", nullptr, nullptr, false, false};
  if (!fraction.empty() && counter == nullptr && j < text.size() && LargeUnit(text[j].value) > 0) {
    const char32_t unit = text[j].value;
    ++j;
    const Counter* after = MatchCounter(text, j, counterLength);
    if (after == nullptr) after = currency;
    std::u32string afterText = after != nullptr ? PlainKatakana(after->reading) : U"";
    if (unit == U'万') {
      unitCounter = U"マ'ン" + PlainKatakana(AfterMoraicNasal(after != nullptr ? after->reading : U"",
                                                              after != nullptr ? after->mode : nullptr));
    } else {
      unitCounter = (unit == U'億' ? U"'オク" : U"'チョー") + afterText;
    }
    unitAsCounter.reading = unitCounter.c_str();
    counter = &unitAsCounter;
  }
  if (counter == nullptr && IsWaveDash(text, j) && DigitAt(text, j + 1)) {
    // 3～5日: the counter after a range counts both ends (みっかからいつか).
    std::size_t k = j + 1;
    while (k < text.size() && (IsDigit(text[k].value) || text[k].value == U',' || text[k].value == U'.')) ++k;
    std::size_t sharedLength = 0;
    counter = MatchCounter(text, k, sharedLength);
  }
  const std::size_t end = j + counterLength;
  const std::size_t begin = text[first].begin;
  const std::size_t endByte = text[end - 1].end;

  std::size_t leadingZeros = 0;
  while (leadingZeros < digits.size() && digits[leadingZeros] == '0') ++leadingZeros;
  const bool longInteger = digits.size() > kQuantityDigits && leadingZeros < digits.size() - kQuantityDigits;
  // The engine reads no more decimals in a quantity than digits between
  // two separators of a digit string.
  const bool longFraction = fraction.size() > kDigitGroup;
  if (longInteger || longFraction) {
    Warn(VELMORA2_WARNING_DIGITS, text, first, j,
         longInteger ? "read digit by digit (more than 16 digits)" : "read digit by digit (more than 80 decimals)",
         warnings);
    AppendDigitString(digits + (fraction.empty() ? "" : "." + fraction), begin, text[j - 1].end, out);
    if (counter != nullptr) {
      std::u32string plain;
      for (char32_t c : std::u32string(counter->reading)) {
        if (c != U'\'') plain.push_back(ToKatakana(c));
      }
      // The counter's own characters, or none (¥, a range's shared counter).
      const std::size_t counterBegin = counterLength > 0 ? text[j].begin : endByte;
      out.push_back(KanaWord(plain, "名詞", "接尾", counterBegin, endByte));
    }
  } else if (digits.size() > 1 && digits[0] == '0' && fraction.empty() && counter == nullptr) {
    // 007, 0120: a code, read digit by digit.
    AppendDigitString(digits, begin, endByte, out);
  } else {
    QuantityWords(digits, fraction, counter, context, begin, endByte, out);
  }
  if (counter == nullptr) context.afterMonth = false;
  return end;
}

}  // namespace frontend
}  // namespace velmora2

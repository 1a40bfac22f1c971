// Numbers written in kanji (三, 二十五, 千九百) and 何 with a counter.
#include "frontend/numbers.h"

#include "frontend/counters.h"
#include "frontend/number_words.h"
#include "frontend/quantity_words.h"

namespace velmora2 {
namespace frontend {

namespace {

// 何 before a counter (何本, 何分): なん and the counter with the sound
// change it takes after ん, the nucleus on な unless the counter has its
// own (なんじ'かん). MeCab reads 何分 as the adverb なにぶん; before の
// it is the fraction's なんぶん. Replaces words[i] (and the counter after
// it) and returns true when it reads one.
bool ReadHowMany(std::vector<Word>& words, std::size_t i) {
  const Word& word = words[i];
  if (word.kind != WordKind::kWord) return false;
  std::u32string written = ToCodePoints(word.surface);
  if (written.size() < 1 || written[0] != U'何') return false;
  std::size_t stop = i + 1;
  std::u32string counterSurface = written.substr(1);
  if (counterSurface.empty()) {
    if (word.pos1 != "数" || stop >= words.size() || words[stop].kind != WordKind::kWord ||
        words[stop].pos2 != "助数詞") {
      return false;
    }
    counterSurface = ToCodePoints(words[stop].surface);
    ++stop;
  } else if (counterSurface != U"分") {
    return false;  // 何か, 何事: not a count
  }
  const Counter* counter = FindCounter(counterSurface);
  if (counter == nullptr) return false;
  std::u32string counterText = counter->reading;
  const char* mode = counter->mode;
  if (counterSurface == U"分" && stop < words.size() && words[stop].surface == "の") {
    counterText = U"ぶん";  // 何分の一
    mode = nullptr;
  } else {
    counterText = AfterMoraicNasal(counterText, mode);
  }
  const std::u32string reading = (HasAccentMark(counterText) ? U"ナン" : U"ナ'ン") + Katakana(counterText);
  Word replacement = KanaWord(reading, "名詞", "数", word.begin, words[stop - 1].end);
  words.erase(words.begin() + static_cast<std::ptrdiff_t>(i), words.begin() + static_cast<std::ptrdiff_t>(stop));
  words.insert(words.begin() + static_cast<std::ptrdiff_t>(i), replacement);
  return true;
}

}  // namespace

void ReadKanjiNumerals(std::vector<Word>& words, std::size_t from) {
  std::size_t i = from;
  while (i < words.size()) {
    if (ReadHowMany(words, i)) {
      ++i;
      continue;
    }
    auto isNumeral = [&](const Word& word) {
      if (word.kind != WordKind::kWord || word.pos != "名詞" || word.pos1 != "数") return false;
      for (char32_t c : ToCodePoints(word.surface)) {
        if (std::u32string(U"〇零一二三四五六七八九十百千万億兆").find(c) == std::u32string::npos) return false;
      }
      return true;
    };
    if (!isNumeral(words[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    std::u32string numeral;
    while (j < words.size() && isNumeral(words[j])) {
      numeral += ToCodePoints(words[j].surface);
      ++j;
    }
    // The value: digits alone (二〇二四) are read as written; otherwise by
    // their units.
    static const std::u32string kDigits = U"〇一二三四五六七八九";
    bool onlyDigits = true;
    for (char32_t c : numeral) {
      if (kDigits.find(c) == std::u32string::npos && c != U'零') onlyDigits = false;
    }
    std::string digits;
    if (onlyDigits) {
      for (char32_t c : numeral) {
        digits.push_back(static_cast<char>('0' + (c == U'零' ? 0 : kDigits.find(c))));
      }
    } else {
      unsigned long long total = 0;
      unsigned long long section = 0;
      unsigned long long digit = 0;
      for (char32_t c : numeral) {
        const std::size_t d = kDigits.find(c);
        if (d != std::u32string::npos) {
          digit = digit * 10 + d;
        } else if (c == U'零') {
          digit = digit * 10;
        } else if (c == U'十' || c == U'百' || c == U'千') {
          const unsigned long long unit = c == U'十' ? 10 : c == U'百' ? 100 : 1000;
          section += (digit == 0 ? 1 : digit) * unit;
          digit = 0;
        } else {
          const unsigned long long unit = c == U'万' ? 10000ULL : c == U'億' ? 100000000ULL : 1000000000000ULL;
          total += (section + digit == 0 ? 1 : section + digit) * unit;
          section = 0;
          digit = 0;
        }
      }
      digits = std::to_string(total + section + digit);
    }
    const Counter* counter = nullptr;
    std::size_t stop = j;
    if (j < words.size() && words[j].kind == WordKind::kWord && words[j].pos2 == "助数詞") {
      // The longer counter first: 円 and 札 as 円札.
      if (j + 1 < words.size() && words[j + 1].kind == WordKind::kWord) {
        counter = FindCounter(ToCodePoints(words[j].surface + words[j + 1].surface));
        if (counter != nullptr) stop = j + 2;
      }
      if (counter == nullptr) {
        counter = FindCounter(ToCodePoints(words[j].surface));
        if (counter != nullptr) stop = j + 1;
      }
    }
    std::vector<Word> replacement;
    NumberContext context;
    // After a month (一月, 十二月: words of their own, or a tag with がつ)
    // 一日 is ついたち.
    if (i > 0) {
      const std::string& before = words[i - 1].surface;
      const std::string month = "月";
      context.afterMonth = (before.size() >= month.size() &&
                            before.compare(before.size() - month.size(), month.size(), month) == 0) ||
                           before.find("COUNTER=がつ") != std::string::npos;
    }
    if (digits.size() > 1 && digits[0] == '0') {
      AppendDigitString(digits, words[i].begin, words[stop - 1].end, replacement);
    } else {
      QuantityWords(digits, "", counter, context, words[i].begin, words[stop - 1].end, replacement);
    }
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(i), words.begin() + static_cast<std::ptrdiff_t>(stop));
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(i), replacement.begin(), replacement.end());
    i += replacement.size();
  }
}

}  // namespace frontend
}  // namespace velmora2

#include "frontend/numbers.h"

#include <cctype>

#include "frontend/counters.h"
#include "frontend/kana.h"
#include "include/velmora2_frontend.h"

namespace velmora2 {
namespace frontend {
namespace {

// The engine reads at most sixteen integer digits as a quantity.
constexpr std::size_t kQuantityDigits = 16;

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool DigitAt(const std::vector<CodePoint>& text, std::size_t i) { return i < text.size() && IsDigit(text[i].value); }
// 万, 億 and 兆 as multipliers; 0 for any other character.
unsigned long long LargeUnit(char32_t c) {
  if (c == U'万') return 10000ULL;
  if (c == U'億') return 100000000ULL;
  if (c == U'兆') return 1000000000000ULL;
  return 0;
}

// 十, 百 and 千 as multipliers; 0 for any other character.
unsigned long long SmallUnit(char32_t c) {
  if (c == U'十') return 10ULL;
  if (c == U'百') return 100ULL;
  if (c == U'千') return 1000ULL;
  return 0;
}

bool IsWaveDash(const std::vector<CodePoint>& text, std::size_t i) {
  return i < text.size() && (text[i].value == U'～' || text[i].value == U'〜' || text[i].value == U'~');
}

bool IsMinus(char32_t c) { return c == U'-' || c == U'−' || c == U'‐' || c == U'ー'; }

// A postcode at text[i]: three digits, a hyphen, four digits, no digit after.
bool IsPostcode(const std::vector<CodePoint>& text, std::size_t i) {
  for (std::size_t k = 0; k < 8; ++k) {
    if (k == 3 ? !(i + k < text.size() && IsMinus(text[i + k].value)) : !DigitAt(text, i + k)) return false;
  }
  return !DigitAt(text, i + 8);
}

// The engine reads at most 81 digits between two separators of a digit
// string, and a line holds a few hundred digits: a longer run is read as
// several tags of 80 digits, with the pause between them that the engine
// makes after every fourth digit anyway, so that the lines can be cut there.
constexpr std::size_t kDigitGroup = 80;

Word TagWord(const std::string& tag, std::size_t begin, std::size_t end) {
  Word word;
  word.kind = WordKind::kNumberTag;
  word.pos = "名詞";
  word.pos1 = "数";
  word.surface = tag;
  word.morae.push_back(ToCodePoints(tag));
  word.begin = begin;
  word.end = end;
  return word;
}

// Appends the words that read `value` (digits, "-" and ".") digit by digit.
void AppendDigitString(const std::string& value, std::size_t begin, std::size_t end, std::vector<Word>& words) {
  std::string tag;
  std::size_t run = 0;
  for (char c : value) {
    if (c >= '0' && c <= '9') {
      if (run == kDigitGroup) {
        words.push_back(TagWord("<NUM VAL=" + tag + ">", begin, end));
        words.push_back(MarkWord(WordKind::kPause, begin, end, VELMORA2_PAUSE_COMMA));
        tag.clear();
        run = 0;
      }
      ++run;
    } else {
      run = 0;
    }
    tag.push_back(c);
  }
  words.push_back(TagWord("<NUM VAL=" + tag + ">", begin, end));
}

// A word in kana: katakana with "'" after the accented mora, or none.
Word KanaWord(const std::u32string& written, const char* pos, const char* pos1, std::size_t begin, std::size_t end) {
  Word word;
  word.pos = pos;
  word.pos1 = pos1;
  std::u32string kana;
  bool respelled = false;
  for (char32_t c : written) {
    if (c == U'\'') {
      SplitMorae(kana, word.morae, respelled);
      kana.clear();
      word.accent = static_cast<int>(word.morae.size());
    } else {
      kana.push_back(c);
    }
  }
  SplitMorae(kana, word.morae, respelled);
  word.surface = ToUtf8(written);
  word.begin = begin;
  word.end = end;
  return word;
}

std::u32string Katakana(const std::u32string& hiragana) {
  std::u32string out;
  for (char32_t c : hiragana) out.push_back(ToKatakana(c));
  return out;
}

// The kana of 1..9999, as said before 万, 億 and 兆.
std::u32string GroupKana(int value, bool beforeChou) {
  static const char32_t* const kOnes[] = {U"", U"イチ", U"ニ", U"サン", U"ヨン", U"ゴ", U"ロク", U"ナナ", U"ハチ", U"キュー"};
  static const char32_t* const kHundreds[] = {U"",       U"ヒャク",   U"ニヒャク", U"サンビャク", U"ヨンヒャク",
                                              U"ゴヒャク", U"ロッピャク", U"ナナヒャク", U"ハッピャク", U"キューヒャク"};
  static const char32_t* const kThousands[] = {U"",     U"イッセン", U"ニセン",   U"サンゼン", U"ヨンセン",
                                               U"ゴセン", U"ロクセン", U"ナナセン", U"ハッセン", U"キューセン"};
  const int thousands = value / 1000;
  const int hundreds = value / 100 % 10;
  const int tens = value / 10 % 10;
  const int ones = value % 10;
  std::u32string out = kThousands[thousands];
  out += kHundreds[hundreds];
  if (tens > 0) {
    if (tens > 1) out += kOnes[tens];
    out += (beforeChou && ones == 0) ? U"ジュッ" : U"ジュー";
  }
  if (beforeChou && (ones == 1 || ones == 8)) {
    out += ones == 1 ? U"イッ" : U"ハッ";
  } else {
    out += kOnes[ones];
  }
  return out;
}

// One group before a large unit, as one accented word: 万 takes the
// nucleus on its first mora, 億 and 兆 on the number's last full mora.
Word LargeGroupWord(int value, int unit, std::size_t begin, std::size_t end) {
  static const char32_t* const kUnits[] = {U"マン", U"オク", U"チョー"};
  Word word = KanaWord(GroupKana(value, unit == 2), "名詞", "数", begin, end);
  const int numberMorae = static_cast<int>(word.morae.size());
  bool respelled = false;
  SplitMorae(kUnits[unit], word.morae, respelled);
  if (unit == 0) {
    word.accent = numberMorae + 1;
  } else {
    int k = numberMorae;
    while (k > 1 && (word.morae[k - 1] == U"ン" || word.morae[k - 1] == U"ー" || word.morae[k - 1] == U"ッ")) --k;
    word.accent = k;
  }
  return word;
}

std::string DigitsOf(const std::vector<CodePoint>& text, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (IsDigit(text[i].value)) out.push_back(static_cast<char>(text[i].value));
  }
  return out;
}

// The value of digits mixed with kanji units from text[at] on (3万5千,
// 1億2000万, 2千), as decimal digits; `at` moves past what was read.
// Empty when the value would have more than sixteen digits.
std::string ReadUnits(const std::vector<CodePoint>& text, std::size_t& at) {
  constexpr unsigned long long kLimit = 10000000000000000ULL;
  unsigned long long total = 0;
  unsigned long long section = 0;  // below the last 万, 億 or 兆
  unsigned long long digit = 0;
  bool haveDigit = false;
  std::size_t i = at;
  unsigned long long lastLarge = kLimit;
  while (i < text.size()) {
    const char32_t c = text[i].value;
    if (IsDigit(c)) {
      digit = digit * 10 + static_cast<unsigned long long>(c - U'0');
      haveDigit = true;
      if (digit >= kLimit) return std::string();
    } else if (c == U',' && haveDigit && DigitAt(text, i + 1)) {
      // a thousands comma inside a group
    } else if (SmallUnit(c) > 0 && haveDigit && digit < 10) {
      section += digit * SmallUnit(c);
      digit = 0;
      haveDigit = false;
    } else if (LargeUnit(c) > 0 && LargeUnit(c) < lastLarge && (haveDigit || section > 0)) {
      // 12345万 is 1億2345万; a section too large for sixteen digits fails.
      if (section + digit >= kLimit / LargeUnit(c)) return std::string();
      total += (section + digit) * LargeUnit(c);
      lastLarge = LargeUnit(c);
      section = 0;
      digit = 0;
      haveDigit = false;
    } else {
      break;
    }
    ++i;
  }
  total += section + digit;
  if (total == 0 || total >= kLimit) return std::string();
  at = i;
  return std::to_string(total);
}

// The kana of one digit said after a decimal point: alone, or (long) as
// the later digit of a pair or triple.
std::u32string FractionDigitKana(char digit, bool inGroup) {
  static const char32_t* const kAlone[] = {U"ゼロ", U"イチ", U"ニ", U"サン", U"ヨン", U"ゴ", U"ロク", U"ナナ", U"ハチ", U"キュー"};
  if (inGroup && digit == '2') return U"ニー";
  if (inGroup && digit == '5') return U"ゴー";
  return kAlone[digit - '0'];
}

bool HasAccentMark(const std::u32string& text) { return text.find(U'\'') != std::u32string::npos; }

// The day counts of 日間 that have a reading of their own (ふつか, ...),
// with the nucleus on their last mora before かん; null for the others.
const char32_t* DayCountKana(const std::string& digits) {
  static const char32_t* const kDays[] = {nullptr,  nullptr,  U"フツカ'", U"ミッカ'", U"ヨッカ'",  U"イツカ'",
                                          U"ムイカ'", U"ナノカ'", U"ヨーカ'", U"ココノカ'", U"トーカ'"};
  if (digits.size() == 1 || digits == "10") return kDays[std::stoi(digits)];
  if (digits == "20") return U"ハツカ'";
  return nullptr;
}

void Warn(int kind, const std::vector<CodePoint>& text, std::size_t from, std::size_t to, const std::string& message,
          Warnings& warnings) {
  Warning warning;
  warning.kind = kind;
  warning.begin = text[from].begin;
  warning.end = text[to - 1].end;
  for (std::size_t i = from; i < to; ++i) AppendUtf8(text[i].value, warning.text);
  warning.message = message;
  warnings.push_back(warning);
}

std::u32string PlainKatakana(const std::u32string& kana) {
  std::u32string plain;
  for (char32_t c : kana) {
    if (c != U'\'') plain.push_back(ToKatakana(c));
  }
  return plain;
}

// The counter's first kana after ん (さん, なん): voiced or half-voiced
// as its voicing class says (ほん: ぼん, ふん: ぷん, かい: がい).
std::u32string AfterMoraicNasal(const std::u32string& counter, const char* mode) {
  int voicing = 0;  // 1 half-voiced, 2 voiced
  if (mode != nullptr) {
    voicing = mode[1] == 'b' ? 1 : (mode[1] >= 'c' && mode[1] <= 'e') ? 2 : 0;
  } else if (counter == U"ふん") {
    voicing = 1;
  } else if (counter == U"ほん" || counter == U"ひき") {
    voicing = 2;
  }
  std::u32string out = counter;
  if (out.empty() || voicing == 0) return out;
  static const std::u32string kPlain = U"かきくけこさしすせそたちつてとはひふへほわ";
  static const std::u32string kVoiced = U"がぎぐげござじずぜぞだぢづでどばびぶべぼば";
  static const std::u32string kHalf = U"かきくけこさしすせそたちつてとぱぴぷぺぽぱ";
  const std::size_t k = kPlain.find(out[0]);
  if (k != std::u32string::npos) out[0] = voicing == 2 ? kVoiced[k] : kHalf[k];
  return out;
}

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

std::string QuantityTag(const std::string& digits, const std::string& fraction, const std::u32string& counter,
                        const char* mode) {
  std::string tag = "<NUMK VAL=" + digits;
  if (!fraction.empty()) tag += "." + fraction;
  if (!counter.empty()) tag += " COUNTER=" + ToUtf8(counter);
  if (mode != nullptr) tag += std::string(" MODE=") + mode;
  return tag + ">";
}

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
      // The postal mark is not said before the code.
      ++i;
    }
  }
  if (!DigitAt(text, i)) return 0;
  const std::size_t first = i;
  std::vector<Word> out;
  if (prefix != nullptr) out.push_back(KanaWord(prefix, "名詞", "数", text[at].begin, text[at].end));

  // Things counted in native numerals: 1つ to 9つ.
  if (DigitAt(text, i) && !DigitAt(text, i + 1) && text[i].value != U'0' && i + 1 < text.size() &&
      text[i + 1].value == U'つ') {
    static const char32_t* const kNative[] = {U"",      U"ヒト'ツ", U"フタツ'", U"ミッツ'",  U"ヨッツ'",
                                              U"イツ'ツ", U"ムッツ'", U"ナナ'ツ", U"ヤッツ'", U"ココ'ノツ"};
    if (i + 2 < text.size() && text[i + 2].value == U'目') {
      // 3つ目: みっつ'め.
      std::u32string ordinal;
      for (char32_t c : std::u32string(kNative[text[i].value - U'0'])) {
        if (c != U'\'') ordinal.push_back(c);
      }
      out.push_back(KanaWord(ordinal + U"'メ", "名詞", "数", text[i].begin, text[i + 2].end));
      words.insert(words.end(), out.begin(), out.end());
      return i + 3 - at;
    }
    out.push_back(KanaWord(kNative[text[i].value - U'0'], "名詞", "数", text[i].begin, text[i + 1].end));
    words.insert(words.end(), out.begin(), out.end());
    return i + 2 - at;
  }

  // Phone numbers and codes: digit groups joined by hyphens, two hyphens or
  // more, a first group that starts with 0, or a postcode (100-0001).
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
  if (hyphens >= 2 || (hyphens == 1 && text[i].value == U'0') || postcode) {
    std::string value;
    for (std::size_t k = i; k < j; ++k) value.push_back(IsDigit(text[k].value) ? static_cast<char>(text[k].value) : '-');
    AppendDigitString(value, text[i].begin, text[j - 1].end, out);
    words.insert(words.end(), out.begin(), out.end());
    return j - at;
  }

  // The integer part, with thousands commas.
  j = i;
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

  // A time: 10:30, 10:30:15.
  if (j + 2 < text.size() + 0 && text[j].value == U':' && DigitAt(text, j + 1) && DigitAt(text, j + 2) &&
      !DigitAt(text, j + 3) && digits.size() <= 2) {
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
      words.insert(words.end(), out.begin(), out.end());
      const std::size_t rest = ReadNumber(text, stop + 1, context, words, warnings);
      const std::size_t after = stop + 1 + rest;
      bool secondIsTime = false;
      for (std::size_t k = stop + 1; k < after; ++k) secondIsTime = secondIsTime || text[k].value == U':';
      const bool particleFollows = after < text.size() && text[after].value >= U'ぁ' && text[after].value <= U'ゖ' &&
                                   !(text[after].value == U'で' && after + 1 < text.size() && text[after + 1].value == U'す');
      if (rest > 0 && secondIsTime && !particleFollows) {
        words.push_back(KanaWord(U"マデ", "助詞", "副助詞", text[after - 1].begin, text[after - 1].end));
      }
      return after - at;
    }
    words.insert(words.end(), out.begin(), out.end());
    return stop - at;
  }

  // A date 2024/3/1 or a fraction 1/2.
  if (j + 1 < text.size() && text[j].value == U'/' && DigitAt(text, j + 1)) {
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
      words.insert(words.end(), out.begin(), out.end());
      return m - at;
    }
    const int month = digits.size() <= 2 ? std::stoi(digits) : 0;
    const int day = second.size() <= 2 ? std::stoi(second) : 0;
    if (month >= 1 && month <= 12 && day >= 13 && day <= 31) {
      // 12/24: a month and a day (a fraction with such a denominator is
      // rare; 1/2 and 3/4 stay fractions).
      NumberContext dated;
      QuantityWords(digits, "", FindCounter(U"月"), dated, text[i].begin, text[j].begin, out);
      QuantityWords(second, "", FindCounter(U"日"), dated, text[j].begin, text[k - 1].end, out);
      words.insert(words.end(), out.begin(), out.end());
      return k - at;
    }
    // numerator/denominator: the denominator is said first.
    NumberContext plain;
    QuantityWords(second, "", nullptr, plain, text[j].begin, text[k - 1].end, out);
    out.push_back(KanaWord(U"ブンノ", "名詞", "接尾", text[j].begin, text[j].end));
    QuantityWords(digits, "", nullptr, plain, text[i].begin, text[j].begin, out);
    words.insert(words.end(), out.begin(), out.end());
    return k - at;
  }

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
  if (digits.size() > kQuantityDigits && leadingZeros < digits.size() - kQuantityDigits) {
    Warn(VELMORA2_WARNING_DIGITS, text, first, j, "read digit by digit (more than 16 digits)", warnings);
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

  // A range: 1～3, 10~20.
  std::size_t stop = end;
  if (IsWaveDash(text, stop) && DigitAt(text, stop + 1)) {
    out.push_back(KanaWord(U"カラ", "助詞", "格助詞", text[stop].begin, text[stop].end));
    words.insert(words.end(), out.begin(), out.end());
    const std::size_t rest = ReadNumber(text, stop + 1, context, words, warnings);
    return stop + 1 + rest - at;
  }
  words.insert(words.end(), out.begin(), out.end());
  return stop - at;
}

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

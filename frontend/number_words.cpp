// The words a number is written as: number tags and kana words.
#include "frontend/number_words.h"

#include "frontend/kana.h"
#include "frontend/utf8.h"
#include "include/velmora2_frontend.h"

namespace velmora2 {
namespace frontend {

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

std::string QuantityTag(const std::string& digits, const std::string& fraction, const std::u32string& counter,
                        const char* mode) {
  std::string tag = "<NUMK VAL=" + digits;
  if (!fraction.empty()) tag += "." + fraction;
  if (!counter.empty()) tag += " COUNTER=" + ToUtf8(counter);
  if (mode != nullptr) tag += std::string(" MODE=") + mode;
  return tag + ">";
}

}  // namespace frontend
}  // namespace velmora2

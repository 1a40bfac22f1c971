// Quantities: the integer part in groups of four digits with the large
// units まん, おく and ちょう, each non-zero digit one word with its own
// accent, words separated by "/" and groups by "、"; a decimal part digit by
// digit; and the counter after the number's last word.
#include <cstddef>
#include <cstring>

#include "data/counter_tables.h"
#include "data/number_word_tables.h"
#include "text/counter_reader.h"
#include "text/number_reader.h"
#include "text/phrase_editing.h"
#include "text/romanized_text.h"
#include "text/symbol_table.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

constexpr int kWordBoundaryMark = 4;  // "/"
constexpr int kDecimalMark = 5;       // ";"
constexpr int kGroupPauseMark = 7;    // "、"

// The group that reads zero: its ones word is れい.
constexpr char kZeroGroup[] = "0000";

// Digits of the integer part that are read at all: four groups of four.
constexpr std::size_t kMaxIntegerDigits = 16;
constexpr std::size_t kGroupDigits = 4;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int Digit(char c) { return c - '0'; }

// What a word is: for position 0 (ones) the digit itself, then tens,
// hundreds, thousands, and the words before まん, おく and ちょう.
int NumberWordClass(int position, int digit) {
  if (position == 0) return digit;
  if (position <= 3) return 9 + position;
  return 12 + position / 4;
}

bool IsMoraicNasalGeminateOrLongVowel(int code) {
  return code == kMoraicNasal || code == kGeminate || code == kLongVowelMark;
}

}  // namespace

int NumberReader::ReadQuantity(char* value, const char* counter, const char* mode) {
  if (value == nullptr) return VELMORA2_BAD_NUMBER;
  if (value[0] == '\0') return VELMORA2_OK;
  char* point = std::strchr(value, '.');
  if (point == nullptr) return ReadInteger(value, counter, mode);

  *point = '\0';
  int status = value[0] != '\0'
                   ? ReadInteger(value, kDecimalPointCounter, kDecimalPointMode)
                   : ReadNumberWord(kZeroGroup, 0, kDecimalPointCounter, kDecimalPointMode, false);
  if (status == VELMORA2_OK) status = symbols_.Push(kDecimalMark);
  if (status == VELMORA2_OK) status = ReadDigitString(point + 1);
  if (status != VELMORA2_OK) return status;
  // After a decimal part the counter is read as it is written.
  if (counter != nullptr && counter[0] != '\0') return AppendKanaText(symbols_, counter);
  return VELMORA2_OK;
}

int NumberReader::ReadInteger(const char* digits, const char* counter, const char* mode) {
  if (digits == nullptr) return VELMORA2_BAD_NUMBER;
  if (digits[0] == '\0') return VELMORA2_OK;
  if (mode == nullptr) {
    int status = VELMORA2_OK;
    if (ReadSpecialCounter(digits, counter, &status)) return status;
  }
  if (digits[0] == '0' && digits[1] == '\0') return ReadNumberWord(kZeroGroup, 0, counter, mode, false);

  const std::size_t length = std::strlen(digits);
  std::size_t trailingZeros = 0;
  while (trailingZeros < length && digits[length - 1 - trailingZeros] == '0') ++trailingZeros;
  if (trailingZeros == length) trailingZeros = 0;

  for (std::size_t offset = kMaxIntegerDigits - kGroupDigits;; offset -= kGroupDigits) {
    if (offset < length) {
      // The four characters that end `offset` characters before the end,
      // with "0" for those in front of the text.
      char group[kGroupDigits + 1] = {};
      for (std::size_t k = 0; k < kGroupDigits; ++k) {
        const std::size_t fromEnd = offset + kGroupDigits - k;
        group[k] = fromEnd <= length ? digits[length - fromEnd] : '0';
        if (!IsDigit(group[k])) return VELMORA2_NOT_A_DIGIT;
      }
      const int groupOffset = static_cast<int>(offset);
      if (offset <= trailingZeros && trailingZeros < offset + kGroupDigits) {
        return ReadFourDigitGroup(group, groupOffset, counter, mode, true);
      }
      int status = ReadFourDigitGroup(group, groupOffset, nullptr, nullptr, false);
      if (status == VELMORA2_OK) status = symbols_.Push(kGroupPauseMark);
      if (status != VELMORA2_OK) return status;
    }
    if (offset == 0) break;
  }
  // Only reached when the last sixteen digits are all zeros.
  return VELMORA2_OK;
}

int NumberReader::ReadFourDigitGroup(const char* group, int groupOffset, const char* counter,
                                     const char* mode, bool isLast) {
  int lastNonZero = -1;
  for (int j = 0; j < 4; ++j) {
    if (group[j] != '0') lastNonZero = j;
  }
  for (int j = 0; j <= lastNonZero; ++j) {
    int status = VELMORA2_OK;
    if (j == lastNonZero) {
      status = ReadNumberWord(group, groupOffset + 3 - j, counter, mode, isLast);
    } else if (group[j] != '0') {
      // The words before the last are read as plain thousands, hundreds
      // and tens.
      status = ReadNumberWord(group, 3 - j, nullptr, nullptr, false);
      if (status == VELMORA2_OK) status = symbols_.Push(kWordBoundaryMark);
    }
    if (status != VELMORA2_OK) return status;
  }

  const char tens = group[2];
  const char ones = group[3];
  if (groupOffset == 0 && counter == nullptr && tens == '1' && ones == '5') {
    // じゅ'うご at the end of a number.
    JoinLastPhrases(symbols_, true);
    MoveLastAccent(symbols_, 1);
  } else if ((tens == '1' || tens == '5' || tens == '6' || tens == '8') && ones != '0') {
    JoinLastPhrases(symbols_, tens == '1');
  }
  return VELMORA2_OK;
}

int NumberReader::ReadNumberWord(const char* group, int position, const char* counter,
                                 const char* mode, bool isLast) {
  const int place = position % 4;
  const int digit = Digit(group[3 - place]);
  const int wordClass = NumberWordClass(position, digit);
  const char* word = kNumberWordTable[place][digit].text;
  int accent = kNumberWordTable[place][digit].accent;
  const char* unit = nullptr;

  if (isLast && wordClass >= kManWordClass && place == kThousandsPlace && digit == 1) {
    // One thousand before a large unit is いっせん.
    word = kNumberWordTable[kThousandsPlace][0].text;
    if (wordClass == kChouWordClass) {
      unit = kChouUnit;
      accent = 0;
    } else if (wordClass == kManWordClass) {
      unit = kManUnit;
      accent = Morae(word) + 1;
    } else {
      unit = kOkuUnit;
      accent = Morae(word);
    }
  } else if (wordClass == kChouWordClass) {
    if (place == kOnesPlace) {
      const char* replaced = kNumberClassTable[kChouOnesNumberClass][digit];
      if (replaced != nullptr) word = replaced;
    } else if (place == kTensPlace) {
      word = kChouTensTable[digit];
    }
    unit = kChouUnit;
  } else if (wordClass == kManWordClass) {
    unit = kManUnit;
    accent = Morae(word) + 1;  // on ま
  } else if (wordClass == kOkuWordClass) {
    unit = kOkuUnit;
    accent = Morae(word);  // on the word's last mora
  }

  bool geminate = false;
  char romanized[kRomanizedCounterBytes];
  const char* spelledCounter = nullptr;
  if (counter != nullptr) {
    int accentKey = 0;
    int status = SpellCounter(counter, romanized, &accentKey);
    if (status != VELMORA2_OK) return status;
    CounterClasses classes;
    status = LookUpCounterClasses(romanized, accentKey, mode, &classes);
    if (status != VELMORA2_OK) return status;
    word = ApplyNumberClass(wordClass, classes.numberClass, word, &geminate);
    ApplyVoicing(romanized, wordClass, classes.voicingClass);
    accent = CounterAccent(group, place, wordClass, word, unit, romanized, classes.accentClass,
                           accentKey);
    spelledCounter = romanized;
  }
  return AppendNumberWord(word, unit, spelledCounter, accent, geminate);
}

int NumberReader::AppendNumberWord(const char* word, const char* unit, const char* counter,
                                   int accent, bool geminate) {
  int runningCount = 0;
  int status = AppendSpelledWord(word, accent, runningCount);
  if (status != VELMORA2_OK) return status;
  if (geminate && symbols_.Length() > 0) {
    // The word's last mora becomes the geminate; an accent mark behind that
    // mora moves onto the mora before it.
    const int last = symbols_.Length() - 1;
    if (symbols_.At(last) == kAccentMark && last > 0) symbols_.SetAt(last - 1, kAccentMark);
    symbols_.SetAt(last, kGeminate);
  }
  status = AppendSpelledWord(unit, accent, runningCount);
  if (status != VELMORA2_OK) return status;
  return AppendSpelledWord(counter, accent, runningCount);
}

int NumberReader::AppendSpelledWord(const char* romanized, int accent, int& runningCount) {
  if (romanized == nullptr) return VELMORA2_OK;
  for (const char* p = romanized; *p != '\0'; p += 2) {
    const int code = CodeForSpelling(p);
    if (code == kNoSymbol) return VELMORA2_BAD_NUMBER;
    ++runningCount;
    int status = VELMORA2_OK;
    if (runningCount != accent) {
      status = symbols_.Push(code);
    } else if (IsMoraicNasalGeminateOrLongVowel(code)) {
      status = symbols_.Push(kAccentMark);
      if (status == VELMORA2_OK) status = symbols_.Push(code);
    } else {
      status = symbols_.Push(code);
      if (status == VELMORA2_OK) status = symbols_.Push(kAccentMark);
    }
    if (status != VELMORA2_OK) return status;
  }
  return VELMORA2_OK;
}

}  // namespace velmora2

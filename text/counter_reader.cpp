// A counter word after the last number word of a quantity.
#include "text/counter_reader.h"

#include <cstring>

#include "data/counter_tables.h"
#include "text/kana_reader.h"
#include "text/number_reader.h"
#include "text/romanized_text.h"
#include "text/symbol_table.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

bool InRange(char c, char first, char last) { return c >= first && c <= last; }

int Digit(char c) { return c - '0'; }

// The reading among `readings` that `digits` select exactly, or null.
const SpecialReading* FindReading(const SpecialReading* readings, int count, const char* digits) {
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(readings[i].digits, digits) == 0) return &readings[i];
  }
  return nullptr;
}

// The counter follows まん, おく or ちょう: the accent falls on the mora
// before the unit word's last one for a group ending in 1x (x not 0), in
// x0 (x from 2), or in x000 (x not 0); otherwise there is none.
int AccentAfterLargeUnit(const char* group, const char* word, const char* unit) {
  const int thousands = Digit(group[0]);
  const int hundreds = Digit(group[1]);
  const int tens = Digit(group[2]);
  const int ones = Digit(group[3]);
  const bool accented = (tens == 1 && ones != 0) || (tens >= 2 && ones == 0) ||
                        (thousands != 0 && hundreds == 0 && tens == 0 && ones == 0);
  return accented ? Morae(word) + Morae(unit) - 1 : 0;
}

}  // namespace

bool NumberReader::ReadSpecialCounter(const char* digits, const char* counter, int* status) {
  if (counter == nullptr || counter[0] == '\0') return false;
  const SpecialReading* reading = nullptr;
  if (std::strcmp(counter, kPersonCounter) == 0) {
    reading = FindReading(kSpecialPersonReadings, kSpecialPersonCount, digits);
  } else if (std::strcmp(counter, kDayCounter) == 0) {
    while (*digits == '0') ++digits;
    reading = FindReading(kSpecialDayReadings, kSpecialDayCount, digits);
  }
  if (reading == nullptr) return false;
  *status = symbols_.AppendCodes(reading->codes);
  return true;
}

int SpellCounter(const char* counter, char (&romanized)[kRomanizedCounterBytes], int* accentKey) {
  *accentKey = 0;
  // Accent marks are not bounded by kMaxCounterSpellings, so the count of
  // symbols stops one past it, which lies behind every mora a counter can
  // have: the accent key means the same and cannot overflow.
  int count = 0;
  int length = 0;
  for (const char* p = counter; *p != '\0'; count += count <= kMaxCounterSpellings ? 1 : 0) {
    int consumed = 0;
    const int code = LookupKana(p, &consumed);
    if (code == kNoSymbol) return VELMORA2_BAD_TAG;
    p += consumed;
    if (code == kAccentMark) {
      *accentKey = count;
      continue;
    }
    if (length == 2 * kMaxCounterSpellings) return VELMORA2_BAD_TAG;
    const char* spelling = SpellingOf(code);
    char first = spelling[0];
    if (first == 'g') first = 'v';
    if (first == 'G') first = 'V';
    romanized[length] = first;
    romanized[length + 1] = spelling[1];
    length += 2;
  }
  romanized[length] = '\0';
  return VELMORA2_OK;
}

int LookUpCounterClasses(const char* romanized, int accentKey, const char* mode,
                         CounterClasses* classes) {
  if (mode != nullptr) {
    if (!InRange(mode[0], 'A', 'T')) return VELMORA2_BAD_TAG;
    if (!InRange(mode[1], 'a', 'p')) return VELMORA2_BAD_TAG;
    if (!InRange(mode[2], 'A', 'P')) return VELMORA2_BAD_TAG;
    classes->numberClass = mode[0] - 'A';
    classes->voicingClass = mode[1] - 'a';
    classes->accentClass = mode[2] - 'A';
    return VELMORA2_OK;
  }
  *classes = CounterClasses{};
  for (const CounterRow& row : kCounterTable) {
    if (row.accentKey == accentKey && std::strcmp(row.romanized, romanized) == 0) {
      classes->numberClass = row.numberClass;
      classes->voicingClass = row.voicingClass;
      classes->accentClass = row.accentClass;
      break;
    }
  }
  return VELMORA2_OK;
}

const char* ApplyNumberClass(int wordClass, int numberClass, const char* word, bool* geminate) {
  *geminate = false;
  if (numberClass == 0 || wordClass > kHundredsWordClass) return word;
  const char* cell = kNumberClassTable[numberClass][wordClass];
  if (cell == nullptr) return word;
  if (wordClass >= kTensWordClass) {
    *geminate = true;
    return word;
  }
  return cell;
}

void ApplyVoicing(char* romanized, int wordClass, int voicingClass) {
  if (voicingClass < 1 || voicingClass >= kActiveVoicingClasses) return;
  if (wordClass < 1 || wordClass >= kWordClassCount) return;
  switch (kVoicingTable[wordClass][voicingClass]) {
    case kVoice:
      VoiceFirstMora(romanized);
      break;
    case kHalfVoice:
      HalfVoiceFirstMora(romanized);
      break;
    default:
      break;
  }
}

void VoiceFirstMora(char* romanized) {
  if (romanized[0] == 'w' && romanized[1] == 'a') {
    romanized[0] = 'b';
    return;
  }
  switch (romanized[0]) {
    case 'h': romanized[0] = 'b'; break;
    case 'H': romanized[0] = 'B'; break;
    case 'K': romanized[0] = 'V'; break;
    case 'S': romanized[0] = 'j'; break;
    case 'c': romanized[0] = 'j'; break;
    case 'k': romanized[0] = 'v'; break;
    case 's': romanized[0] = 'z'; break;
    case 't': romanized[0] = 'd'; break;
    default: break;
  }
}

void HalfVoiceFirstMora(char* romanized) {
  if ((romanized[0] == 'w' && romanized[1] == 'a') || (romanized[0] == 'f' && romanized[1] == 'u')) {
    romanized[0] = 'p';
    return;
  }
  switch (romanized[0]) {
    case 'h': romanized[0] = 'p'; break;
    case 'H': romanized[0] = 'P'; break;
    default: break;
  }
}

int CounterAccent(const char* group, int place, int wordClass, const char* word, const char* unit,
                  const char* counter, int accentClass, int accentKey) {
  // A counter of accent class 0 keeps its own accent mark, if it has one.
  if (accentClass == 0) return accentKey == 0 ? 0 : Morae(word) + Morae(unit) + accentKey;
  if (wordClass >= kManWordClass) return AccentAfterLargeUnit(group, word, unit);

  const int digit = Digit(group[3 - place]);
  int column = wordClass;
  if (wordClass == kThousandsWordClass) {
    if (digit != 1) return 0;
    column = kAccentColumnOfSen;
  } else if (wordClass >= kTensWordClass) {
    column = digit == 1 ? kAccentColumnOfOne : kAccentColumnOfTwoToNine;
  }
  const int value = kCounterAccentTable[accentClass][column];
  if (value == kAccentOnLastMora) return Morae(word) + Morae(unit) + Morae(counter);
  if (value == 0) return 0;
  // In column 11 the index counts from the end of the digit's ones word,
  // with which the tens or hundreds word begins.
  return column == kAccentColumnOfTwoToNine ? value + kDigitMoraCount[digit] : value;
}

}  // namespace velmora2

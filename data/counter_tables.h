// The tables of counter words: the known counters with their three classes,
// the ones words and geminates that each number class asks for, the voicing
// of a counter's first mora, the accent of number plus counter, and the
// whole-word readings of one and two persons and of the days of the month.
#ifndef VELMORA2_DATA_COUNTER_TABLES_H
#define VELMORA2_DATA_COUNTER_TABLES_H

#include <cstdint>

#include "text/symbol_table.h"

namespace velmora2 {

// One known counter: its romanized text (zero-padded) and its classes.
struct CounterRow {
  char romanized[12];
  std::int32_t numberClass;   // 0..19, the first MODE letter A..T
  std::int32_t voicingClass;  // 0..15, the second MODE letter a..p
  std::int32_t accentClass;   // 0..15, the third MODE letter A..P
  std::int32_t accentKey;     // symbols before the counter's accent mark, 0: none
};

constexpr int kCounterRowCount = 27;
// Searched in row order; the first row that matches counts.
extern const CounterRow kCounterTable[kCounterRowCount];

constexpr int kNumberClassCount = 20;    // A..T
constexpr int kVoicingClassCount = 16;   // a..p
constexpr int kAccentClassCount = 16;    // A..P
// The word classes of number words: 0..9 a ones word of that digit, then
// tens, hundreds, thousands, and the words before まん, おく and ちょう.
constexpr int kWordClassCount = 16;
constexpr int kTensWordClass = 10;
constexpr int kHundredsWordClass = 11;
constexpr int kThousandsWordClass = 12;
constexpr int kManWordClass = 13;
constexpr int kOkuWordClass = 14;
constexpr int kChouWordClass = 15;

// kNumberClassTable[number class][word class 0..11]. Columns 0..9: the word
// that replaces the ones word of that digit, or null. Columns 10 and 11: not
// null when the tens or hundreds word ends in a geminate before the counter.
// Row A holds the ordinary words and is never applied; row E also gives the
// ones words before ちょう.
extern const char* const kNumberClassTable[kNumberClassCount][12];
constexpr int kChouOnesNumberClass = 4;  // E

// kVoicingTable[word class][voicing class 0..4]: what happens to the
// counter's first mora.
enum : int { kNoVoicing = 0, kVoice = 1, kHalfVoice = 2 };
constexpr int kActiveVoicingClasses = 5;
extern const std::int8_t kVoicingTable[kWordClassCount][kActiveVoicingClasses];

// kCounterAccentTable[accent class][column]. Columns 0..9: a ones word of
// that digit; 10: a tens or hundreds word of the digit 1; 11: a tens or
// hundreds word of the digits 2..9; 12: せん. -1 puts the accent on the last
// mora of number plus counter, 0 places none, any other value is an accent
// index (in column 11 counted after the digit's ones word).
constexpr int kAccentColumnCount = 13;
constexpr int kAccentColumnOfOne = 10;
constexpr int kAccentColumnOfTwoToNine = 11;
constexpr int kAccentColumnOfSen = 12;
constexpr int kAccentOnLastMora = -1;
extern const std::int8_t kCounterAccentTable[kAccentClassCount][kAccentColumnCount];

// The morae of the ones words of the digits 0..9.
extern const std::int8_t kDigitMoraCount[10];

// A whole-word reading: the digits that select it and its codes,
// zero-terminated, appended unchanged.
struct SpecialReading {
  const char* digits;
  SymbolCode codes[9];
};

// The counters that have such readings, as Shift-JIS bytes (hiragana only).
extern const char kPersonCounter[];  // にん
extern const char kDayCounter[];     // にち

constexpr int kSpecialPersonCount = 2;
constexpr int kSpecialDayCount = 13;
extern const SpecialReading kSpecialPersonReadings[kSpecialPersonCount];
extern const SpecialReading kSpecialDayReadings[kSpecialDayCount];

}  // namespace velmora2

#endif

// The number words of quantities as romanized texts (two-letter SymbolTable
// spellings, one per symbol): the word of each digit in each place of a
// four-digit group, the unit words of the large units, the tens words
// before ちょう, and the counter that the decimal point is read with.
#ifndef VELMORA2_DATA_NUMBER_WORD_TABLES_H
#define VELMORA2_DATA_NUMBER_WORD_TABLES_H

#include <cstdint>

namespace velmora2 {

// One number word: its romanized text, zero-padded, and the 1-based mora
// after which its accent mark stands (0: none).
struct NumberWordEntry {
  char text[12];
  std::int32_t accent;
};

// Places within a group, the index of kNumberWordTable.
enum : int { kOnesPlace = 0, kTensPlace = 1, kHundredsPlace = 2, kThousandsPlace = 3 };

// kNumberWordTable[place][digit]. The thousands word of the digit 0 is
// いっせん, the form of 1000 before a large unit.
extern const NumberWordEntry kNumberWordTable[4][10];

// The tens word directly before ちょう, indexed by digit: its long vowel
// becomes a geminate.
extern const char kChouTensTable[10][9];

// The unit words of 10^4, 10^8 and 10^12.
extern const char kManUnit[];
extern const char kOkuUnit[];
extern const char kChouUnit[];

// The integer part of a number with a decimal point is read with the
// counter てん (hiragana, Shift-JIS) and this mode.
extern const char kDecimalPointCounter[];
extern const char kDecimalPointMode[];

}  // namespace velmora2

#endif

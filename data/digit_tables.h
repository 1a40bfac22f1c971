// The readings of single digits, as stored SymbolCode strings: a digit read
// alone, as the first digit of a pair (or the third of a triple), and as the
// second digit of a pair; and the word for the decimal point. Each string is
// zero-terminated and is appended unchanged, marks included.
#ifndef VELMORA2_DATA_DIGIT_TABLES_H
#define VELMORA2_DATA_DIGIT_TABLES_H

#include "text/symbol_table.h"

namespace velmora2 {

// Room for the longest reading (three codes) and its terminator.
constexpr int kDigitCodesBytes = 4;

// Indexed by the digit's value.
extern const SymbolCode kSingleDigitCodes[10][kDigitCodesBytes];
extern const SymbolCode kPairFirstCodes[10][kDigitCodesBytes];
extern const SymbolCode kPairSecondCodes[10][kDigitCodesBytes];

// てん followed by the mark ";".
extern const SymbolCode kDecimalPointCodes[kDigitCodesBytes];

}  // namespace velmora2

#endif

// The digit readings, one digit a line. Codes by number, their spellings in
// the comment; where two codes share a spelling (ci 184, ku 173, go 193)
// the number decides.
#include "data/digit_tables.h"

namespace velmora2 {

// A digit read alone.
const SymbolCode kSingleDigitCodes[10][kDigitCodesBytes] = {
    {62, 1, 48},    // 0  ze ' ro
    {11, 184, 1},   // 1  ii ci '
    {31, 1},        // 2  ni '
    {20, 1, 150},   // 3  sa ' xx
    {82, 1, 150},   // 4  yo ' xx
    {193, 1},       // 5  go '
    {48, 173, 1},   // 6  ro ku '
    {30, 1, 30},    // 7  na ' na
    {35, 184, 1},   // 8  ha ci '
    {84, 1, 152},   // 9  Ku ' --
};

// The first digit of a pair, and the third digit of a triple: no accent.
const SymbolCode kPairFirstCodes[10][kDigitCodesBytes] = {
    {62, 48},       // 0  ze ro
    {11, 184},      // 1  ii ci
    {31, 152},      // 2  ni --
    {20, 150},      // 3  sa xx
    {82, 150},      // 4  yo xx
    {193, 152},     // 5  go --
    {48, 173},      // 6  ro ku
    {30, 30},       // 7  na na
    {35, 184},      // 8  ha ci
    {84, 152},      // 9  Ku --
};

// The second digit of a pair: the accent on its first mora.
const SymbolCode kPairSecondCodes[10][kDigitCodesBytes] = {
    {62, 1, 48},    // 0  ze ' ro
    {11, 1, 184},   // 1  ii ' ci
    {31, 1, 152},   // 2  ni ' --
    {20, 1, 150},   // 3  sa ' xx
    {82, 1, 150},   // 4  yo ' xx
    {193, 1, 152},  // 5  go ' --
    {48, 1, 173},   // 6  ro ' ku
    {30, 1, 30},    // 7  na ' na
    {35, 1, 184},   // 8  ha ' ci
    {84, 1, 152},   // 9  Ku ' --
};

const SymbolCode kDecimalPointCodes[kDigitCodesBytes] = {26, 150, 5};  // te xx ;

}  // namespace velmora2

// The KanaTable: every Shift-JIS text of the phonetic string that stands for
// a symbol (katakana, hiragana, "_" plus katakana, and the marks), with its
// SymbolCode.
#ifndef VELMORA2_TEXT_KANA_TABLE_H
#define VELMORA2_TEXT_KANA_TABLE_H

#include <cstdint>

namespace velmora2 {

// One row, eight bytes: a Shift-JIS text of 1 to 6 bytes padded with zero
// bytes, and its code (never 0).
struct KanaRow {
  char text[7];
  std::uint8_t code;
};

constexpr int kKanaRowCount = 307;

// The row order matters: no row is a prefix of a row before it, so a search
// from the last row to the first finds the longest row that matches.
extern const KanaRow kKanaTable[kKanaRowCount];

}  // namespace velmora2

#endif

// The accent pattern table: the 60 accent patterns for which the voice's
// contour table holds a row, as constant data. Only the pattern lookup
// (prosody/accent_pattern.h) reads it.
#ifndef VELMORA2_DATA_ACCENT_PATTERN_TABLE_H
#define VELMORA2_DATA_ACCENT_PATTERN_TABLE_H

#include <cstdint>

namespace velmora2 {

// One accent pattern: a phrase of `moraCount` morae with its accent nucleus
// on mora `accent` (1-based; 0 = no nucleus) and ending class
// `endingClass`. `row` is the pattern's row of the contour table, which is
// also its position in the table.
//
// The ending class of a phrase that ends its breath group tells how the
// group ends: 0 for "," and "、", 1 for ".", 2 for "?". For any other phrase
// it is the accent of the next phrase, at most 2: 0 for none (or no next
// phrase), 1 for the first mora, 2 for a later one.
struct AccentPatternRow {
  std::uint8_t row;
  std::uint8_t moraCount;
  std::uint8_t accent;
  std::uint8_t endingClass;
};

constexpr int kAccentPatternRowCount = 60;

extern const AccentPatternRow kAccentPatternTable[kAccentPatternRowCount];

}  // namespace velmora2

#endif

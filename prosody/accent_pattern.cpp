// The accent pattern lookup: the contour table's row for a phrase.
#include "prosody/accent_pattern.h"

#include "data/accent_pattern_table.h"

namespace velmora2 {

namespace {

constexpr int kLongestPattern = 6;
constexpr int kLatestAccent = 5;
constexpr int kLastEndingClass = 2;

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

int FindAccentPattern(int m, int k, int e) {
  m = Clamp(m, 1, kLongestPattern);
  if (k < 0) k = 0;
  // This tests m after its clamp, so in a nine-mora phrase accent 6 is looked up as no accent,
  // while accent 7 passes on and becomes 5.
  if (k == m) k = 0;
  if (k > kLatestAccent) k = kLatestAccent;
  e = Clamp(e, 0, kLastEndingClass);
  for (const AccentPatternRow& row : kAccentPatternTable) {
    if (row.moraCount == m && row.accent == k && row.endingClass == e) return row.row;
  }
  // A caller may hand this on as a row, since ContourPoint returns 0 for a negative one.
  return -1;
}

}  // namespace velmora2

// The accent pattern lookup: which row of the contour table serves a phrase
// of m morae with accent k and ending class e (see data/accent_pattern_table.h
// for the rows and the ending classes).
#ifndef VELMORA2_PROSODY_ACCENT_PATTERN_H
#define VELMORA2_PROSODY_ACCENT_PATTERN_H

namespace velmora2 {

// The row (0 to 59) of the accent pattern (m, k, e), or -1 when the table
// has none. The pattern is first brought into the table's range: m is
// clamped to 1 to 6; a negative k becomes 0, then a k equal to m becomes 0
// (an accent on the last mora is looked up as no accent), then a k above 5
// becomes 5; e is clamped to 0 to 2. The table has no row for m = 1, nor for
// a k above m.
int FindAccentPattern(int m, int k, int e);

}  // namespace velmora2

#endif

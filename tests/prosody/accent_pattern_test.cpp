#include "prosody/accent_pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora2 {
namespace {

// Every pattern of the table is found at its place in the enumeration: e
// from 0 to 2, within it k from 0 to 5, within that m from max(2, k + 1)
// to 6.
TEST(FindAccentPatternTest, EveryPatternHasItsRowInEnumerationOrder) {
  int row = 0;
  for (int e = 0; e <= 2; ++e) {
    for (int k = 0; k <= 5; ++k) {
      for (int m = (k + 1 > 2 ? k + 1 : 2); m <= 6; ++m) {
        SCOPED_TRACE("m " + std::to_string(m) + " k " + std::to_string(k) + " e " + std::to_string(e));
        EXPECT_EQ(FindAccentPattern(m, k, e), row);
        ++row;
      }
    }
  }
  EXPECT_EQ(row, 60);
}

TEST(FindAccentPatternTest, NamedRowsAndClamping) {
  struct Case {
    int m, k, e;
    int row;
  };
  const Case cases[] = {
      {2, 0, 0, 0},
      {2, 1, 0, 5},
      {6, 5, 0, 19},
      {2, 0, 1, 20},
      {6, 5, 2, 59},
      {6, 2, 0, 13},
      // m above 6 is looked up as 6.
      {9, 2, 0, 13},
      {7, 0, 1, 24},
      // An accent on the last mora is no accent.
      {2, 2, 0, 0},
      {4, 4, 1, 22},
      {6, 6, 2, 44},
      // m is clamped before the last-mora test: 7 is not 6, and k above 5
      // becomes 5.
      {7, 7, 0, 19},
      {6, 9, 1, 39},
      // A negative accent is none; e is clamped to 0 to 2.
      {3, -2, 0, 1},
      {3, 0, -1, 1},
      {3, 0, 7, 41},
      // No rows for one mora, nor for an accent beyond the phrase.
      {1, 0, 0, -1},
      {0, 0, 0, -1},
      {3, 4, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("m " + std::to_string(c.m) + " k " + std::to_string(c.k) + " e " + std::to_string(c.e));
    EXPECT_EQ(FindAccentPattern(c.m, c.k, c.e), c.row);
  }
}

}  // namespace
}  // namespace velmora2

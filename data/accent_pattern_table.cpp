// The accent pattern table. Columns: row, mora count m, accent k, ending
// class e. The rows run through e from 0 to 2, within it k from 0 to 5, and
// within that m from max(2, k + 1) to 6, so each ending class has 20 rows:
// k = 0 and k = 1 with m 2 to 6, k = 2 with m 3 to 6, k = 3 with m 4 to 6,
// k = 4 with m 5 and 6, k = 5 with m 6.
#include "data/accent_pattern_table.h"

namespace velmora2 {

const AccentPatternRow kAccentPatternTable[kAccentPatternRowCount] = {
    // Ending class 0.
    { 0, 2, 0, 0},
    { 1, 3, 0, 0},
    { 2, 4, 0, 0},
    { 3, 5, 0, 0},
    { 4, 6, 0, 0},
    { 5, 2, 1, 0},
    { 6, 3, 1, 0},
    { 7, 4, 1, 0},
    { 8, 5, 1, 0},
    { 9, 6, 1, 0},
    {10, 3, 2, 0},
    {11, 4, 2, 0},
    {12, 5, 2, 0},
    {13, 6, 2, 0},
    {14, 4, 3, 0},
    {15, 5, 3, 0},
    {16, 6, 3, 0},
    {17, 5, 4, 0},
    {18, 6, 4, 0},
    {19, 6, 5, 0},
    // Ending class 1.
    {20, 2, 0, 1},
    {21, 3, 0, 1},
    {22, 4, 0, 1},
    {23, 5, 0, 1},
    {24, 6, 0, 1},
    {25, 2, 1, 1},
    {26, 3, 1, 1},
    {27, 4, 1, 1},
    {28, 5, 1, 1},
    {29, 6, 1, 1},
    {30, 3, 2, 1},
    {31, 4, 2, 1},
    {32, 5, 2, 1},
    {33, 6, 2, 1},
    {34, 4, 3, 1},
    {35, 5, 3, 1},
    {36, 6, 3, 1},
    {37, 5, 4, 1},
    {38, 6, 4, 1},
    {39, 6, 5, 1},
    // Ending class 2.
    {40, 2, 0, 2},
    {41, 3, 0, 2},
    {42, 4, 0, 2},
    {43, 5, 0, 2},
    {44, 6, 0, 2},
    {45, 2, 1, 2},
    {46, 3, 1, 2},
    {47, 4, 1, 2},
    {48, 5, 1, 2},
    {49, 6, 1, 2},
    {50, 3, 2, 2},
    {51, 4, 2, 2},
    {52, 5, 2, 2},
    {53, 6, 2, 2},
    {54, 4, 3, 2},
    {55, 5, 3, 2},
    {56, 6, 3, 2},
    {57, 5, 4, 2},
    {58, 6, 4, 2},
    {59, 6, 5, 2},
};

}  // namespace velmora2

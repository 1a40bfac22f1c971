// The palatal folding table. Columns: palatalised consonant class, the plain
// class it folds to; the comment names the symbols of the palatalised class
// (SymbolTable spellings) and the plain class.
//
// Every other class stays as it is, among them 10 (the Si row), 16 (ci),
// 19 (fu), 24 (ji) and 36 (Tu).
#include "data/palatal_folding_table.h"

namespace velmora2 {

const PalatalFold kPalatalFoldingTable[kPalatalFoldCount] = {
    {15, 14},  // Ba Bu Be Bo                  -> b
    {18, 17},  // Du                           -> d
    {21, 20},  // Va Vu Ve Vo Ga Gu Ge Go      -> nasal g and g
    {23, 22},  // Ha Hu He Ho                  -> h
    {26, 25},  // Ka Ku Ke Ko                  -> k
    {28, 27},  // Ma Mu Me Mo                  -> m
    {30, 29},  // Na Nu Ne No                  -> n
    {32, 31},  // Pa Pu Pe Po                  -> p
    {34, 33},  // Ra Ru Re Ro                  -> r
    {37, 35},  // Lu                           -> t
};

}  // namespace velmora2

// The palatal folding table: for each palatalised consonant class, the
// plain class of the same place, as constant data. Transition units are
// keyed by plain classes only; the transition lookup
// (prosody/unit_lookup.h) folds a palatalised class before its search.
#ifndef VELMORA2_DATA_PALATAL_FOLDING_TABLE_H
#define VELMORA2_DATA_PALATAL_FOLDING_TABLE_H

#include <cstdint>

namespace velmora2 {

struct PalatalFold {
  std::uint8_t palatalClass;
  std::uint8_t plainClass;
};

constexpr int kPalatalFoldCount = 10;

// Every class not listed stays as it is.
extern const PalatalFold kPalatalFoldingTable[kPalatalFoldCount];

}  // namespace velmora2

#endif

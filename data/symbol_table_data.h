// The SymbolTable and the voiced forms of the devoicing candidates, as
// constant data. Only text/symbol_table.cpp reads them; everything else asks
// the functions of text/symbol_table.h.
#ifndef VELMORA2_DATA_SYMBOL_TABLE_DATA_H
#define VELMORA2_DATA_SYMBOL_TABLE_DATA_H

#include <cstdint>

#include "text/symbol_table.h"

namespace velmora2 {

// One row of the SymbolTable, four bytes.
struct SymbolRow {
  char spelling[2];          // two ASCII letters, not zero-terminated
  std::uint8_t consonant;    // bit 7: voiceless flag; bits 0-6: consonant class
  std::uint8_t vowel;        // vowel class
};

constexpr std::uint8_t kVoicelessFlag = 0x80;
constexpr std::uint8_t kConsonantClassMask = 0x7F;

// Row index = code.
extern const SymbolRow kSymbolTable[kSymbolCount];

// The devoicing candidates are the codes 172 to 188.
constexpr int kFirstDevoicingCandidate = 172;
constexpr int kDevoicingCandidateCount = 17;

// kVoicedForms[c - kFirstDevoicingCandidate]: the plain mora that has the
// same spelling as candidate c.
extern const SymbolCode kVoicedForms[kDevoicingCandidateCount];

}  // namespace velmora2

#endif

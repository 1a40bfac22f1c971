// Romanized text: a zero-terminated run of two-letter SymbolTable
// spellings, one per symbol, the form in which number words and counters
// are handled before they become codes.
#ifndef VELMORA2_TEXT_ROMANIZED_TEXT_H
#define VELMORA2_TEXT_ROMANIZED_TEXT_H

#include <cstring>

namespace velmora2 {

// The morae of a romanized text: every spelling counts as one, the moraic
// nasal, geminate and long vowel included. 0 for a null text.
inline int Morae(const char* romanized) {
  return romanized == nullptr ? 0 : static_cast<int>(std::strlen(romanized) / 2);
}

}  // namespace velmora2

#endif

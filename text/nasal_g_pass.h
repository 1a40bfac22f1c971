// First rewriting pass: decides each hiragana g-row mora.
#ifndef VELMORA2_TEXT_NASAL_G_PASS_H
#define VELMORA2_TEXT_NASAL_G_PASS_H

#include "text/symbol_string.h"

namespace velmora2 {

// Turns every g-row candidate (189 to 197) into the plain g when it begins
// the text or follows a mark from 2 to 9, and into the nasal g after any
// mora or the accent mark.
void ChooseNasalG(SymbolString& symbols);

}  // namespace velmora2

#endif

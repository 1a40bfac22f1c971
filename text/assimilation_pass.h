// Fourth rewriting pass: the moraic nasal and the geminate take the sound of
// the mora after them.
#ifndef VELMORA2_TEXT_ASSIMILATION_PASS_H
#define VELMORA2_TEXT_ASSIMILATION_PASS_H

#include "text/symbol_string.h"

namespace velmora2 {

// Walks the string from the end. Each geminate (151) becomes 200 before sh,
// 199 before s and 198 (silence) otherwise; each moraic nasal (150) becomes
// 202 before the lip consonants, 203 before the tongue-tip consonants and 201
// otherwise. Marks and geminates are looked past; a moraic nasal counts as a
// mora of its own class for the one before it.
void AssimilateNasalAndGeminate(SymbolString& symbols);

}  // namespace velmora2

#endif

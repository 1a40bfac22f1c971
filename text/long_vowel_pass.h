// Third rewriting pass: decides what each long vowel mark stands for.
#ifndef VELMORA2_TEXT_LONG_VOWEL_PASS_H
#define VELMORA2_TEXT_LONG_VOWEL_PASS_H

#include "text/symbol_string.h"

namespace velmora2 {

// Replaces every long vowel mark (152) by the vowel of the last mora before
// it, also across marks: a vowel after a plain mora, another moraic nasal
// after a moraic nasal, the devoiced long i or u after a devoiced mora, and a
// geminate at the start of the text or after a geminate or an assimilated
// form.
void ResolveLongVowels(SymbolString& symbols);

}  // namespace velmora2

#endif

// Second rewriting pass: decides which hiragana morae lose their vowel.
#ifndef VELMORA2_TEXT_DEVOICING_PASS_H
#define VELMORA2_TEXT_DEVOICING_PASS_H

#include "text/symbol_string.h"

namespace velmora2 {

// Turns every devoicing candidate (172 to 188) into its devoiced form when
// the next mora, looking past marks, begins with a voiceless consonant, and
// into its voiced form otherwise; with these exceptions:
// - right after a devoiced mora (accent marks not counted) it stays voiced;
// - right before "," or "、" it stays voiced;
// - right before "." "。" "?" "？" it is devoiced only when a mora precedes
//   it in its phrase and the phrase's latest accent mark follows a mora.
void ResolveDevoicing(SymbolString& symbols);

}  // namespace velmora2

#endif

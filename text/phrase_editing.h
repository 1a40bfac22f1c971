// Edits of the SymbolString that the quantity reader makes around the words
// it appends: appending a kana text as it stands, joining the last two
// accent phrases, and moving the accent mark of the last phrase. A phrase
// here is the run of codes after the last of the marks 3 to 9; the accent
// mark and "&" end none.
#ifndef VELMORA2_TEXT_PHRASE_EDITING_H
#define VELMORA2_TEXT_PHRASE_EDITING_H

#include "text/symbol_string.h"

namespace velmora2 {

// Pushes the code of every kana and mark of the Shift-JIS `text`, as the
// kana reader reads them; 105 for a piece no KanaTable row begins, 200 when
// the string is full. A null text appends nothing.
int AppendKanaText(SymbolString& symbols, const char* text);

// Removes the mark between the last two phrases. With `keepEarlier` and no
// accent mark in the last phrase, the joined phrase keeps the earlier
// phrase's accent; otherwise the earlier phrase's first accent mark is
// removed too, so that the last phrase's accent (or none) counts. Nothing
// happens when the last phrase starts before position 2.
void JoinLastPhrases(SymbolString& symbols, bool keepEarlier);

// Removes the first accent mark of the last phrase (found from the
// second-to-last code) and, unless `mora` is 0, puts one after the phrase's
// `mora`-th code. Nothing happens with fewer than two codes.
void MoveLastAccent(SymbolString& symbols, int mora);

}  // namespace velmora2

#endif

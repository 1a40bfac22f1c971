// The kana reader: turns the whole phonetic string of a call into a
// SymbolString, then settles the open symbols with the rewriting passes.
#ifndef VELMORA2_TEXT_KANA_READER_H
#define VELMORA2_TEXT_KANA_READER_H

#include "text/symbol_string.h"

namespace velmora2 {

// The code of the longest KanaTable row whose bytes begin `text`, with its
// byte length (1 to 6) stored in `consumed`. Returns 0 when `text` is null or
// empty or no row matches; `consumed` is then left alone.
int LookupKana(const char* text, int* consumed);

// Reads the zero-terminated `text` into `symbols` and runs the rewriting
// passes over the result. Reading ends at the first byte of 0x20 or below;
// a "<" hands the rest of the text to the tag reader, which may write into
// `text` (it must be the call's private copy). Returns 0, or the first
// failure: 105 for a piece no KanaTable row begins, 200 when the string is
// full, or the tag reader's status. After a failure the passes do not run.
int ReadPhoneticText(char* text, SymbolString& symbols);

}  // namespace velmora2

#endif

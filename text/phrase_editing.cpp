// Edits of the SymbolString that the quantity reader makes.
#include "text/phrase_editing.h"

#include "text/kana_reader.h"
#include "text/symbol_table.h"
#include "velmora2.h"

namespace velmora2 {

int AppendKanaText(SymbolString& symbols, const char* text) {
  if (text == nullptr) return VELMORA2_OK;
  while (*text != '\0') {
    int consumed = 0;
    const int code = LookupKana(text, &consumed);
    // Codes pushed for earlier pieces stay in `symbols`; a failure here does not undo them.
    if (code == kNoSymbol) return VELMORA2_UNKNOWN_CHARACTER;
    const int status = symbols.Push(code);
    if (status != VELMORA2_OK) return status;
    text += consumed;
  }
  return VELMORA2_OK;
}

void JoinLastPhrases(SymbolString& symbols, bool keepEarlier) {
  const int length = symbols.Length();
  if (length == 0) return;
  const int lastStart = symbols.PhraseStart(length - 1);
  // Below 2 there is no code in front of the boundary, and the lookup from `lastStart - 2` would
  // start at a negative position.
  if (lastStart < 2) return;
  const int boundary = lastStart - 1;
  const int earlierStart = symbols.PhraseStart(lastStart - 2);
  // Both accents are looked up before the erase, while `lastStart` and `boundary` still match the
  // string. With the last phrase starting at 4, the boundary is 3 and the earlier phrase is
  // searched up to it.
  const bool lastHasAccent = symbols.Find(lastStart, length, kAccentMark) >= 0;
  const int earlierAccent = symbols.Find(earlierStart, boundary, kAccentMark);
  symbols.Erase(boundary);
  if (keepEarlier && !lastHasAccent) return;
  // The earlier accent stands before the boundary, so removing the
  // boundary has not moved it.
  if (earlierAccent >= 0) symbols.Erase(earlierAccent);
}

void MoveLastAccent(SymbolString& symbols, int mora) {
  const int length = symbols.Length();
  if (length < 2) return;
  const int start = symbols.PhraseStart(length - 2);
  const int accent = symbols.Find(start, length, kAccentMark);
  if (accent >= 0) symbols.Erase(accent);
  // The old accent is gone by now, so `mora` counts codes without it: start 4 and mora 1 insert at
  // 5, right behind the phrase's first code.
  if (mora != 0) symbols.Insert(start + mora, kAccentMark);
}

}  // namespace velmora2

// First rewriting pass: each hiragana g-row mora.
#include "text/nasal_g_pass.h"

#include "text/symbol_table.h"

namespace velmora2 {
namespace {

bool IsGCandidate(int code) { return code >= 189 && code <= 197; }

}  // namespace

void ChooseNasalG(SymbolString& symbols) {
  // The text is taken to begin after a full stop.
  int previous = kFullStopMark;
  for (int i = 0; i < symbols.Length(); ++i) {
    int code = symbols.At(i);
    if (IsGCandidate(code)) {
      code = IsBoundaryMark(previous) ? PlainGForm(code) : NasalGForm(code);
      symbols.SetAt(i, code);
    }
    previous = code;
  }
}

}  // namespace velmora2

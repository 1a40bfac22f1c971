// Second rewriting pass: which hiragana morae lose their vowel.
#include "text/devoicing_pass.h"

#include "text/symbol_table.h"

namespace velmora2 {
namespace {

bool IsPhraseCommaMark(int code) { return code == 6 || code == 7; }      // "," "、"
bool IsSentenceEndMark(int code) { return code == 8 || code == 9; }      // "." "。" "?" "？"
bool IsMarkOrAccent(int code) { return code >= kAccentMark && code <= 9; }

// The first code after `pos` that is not a mark nor the accent mark; 0 at
// the end of the string.
int NextMora(const SymbolString& symbols, int pos) {
  int i = pos + 1;
  while (IsMarkOrAccent(symbols.At(i))) ++i;
  return symbols.At(i);
}

// Whether the candidate at `pos` loses its vowel. `previous` is the code
// before it (accent marks not counted), `morae` the number of morae since
// the last boundary mark, `accentMorae` the value `morae` had at the latest
// accent mark of the phrase (0 when there is none).
bool ShouldDevoice(const SymbolString& symbols, int pos, int previous, int morae,
                   int accentMorae) {
  if (IsDevoicedMora(previous)) return false;
  const int next = symbols.At(pos + 1);
  if (IsPhraseCommaMark(next)) return false;
  if (IsSentenceEndMark(next)) return morae != 0 && accentMorae != 0;
  return IsVoiceless(NextMora(symbols, pos));
}

}  // namespace

void ResolveDevoicing(SymbolString& symbols) {
  int previous = kFullStopMark;
  int morae = 0;
  int accentMorae = 0;
  for (int i = 0; i < symbols.Length(); ++i) {
    int code = symbols.At(i);
    if (code == kAccentMark) {
      accentMorae = morae;
      continue;
    }
    if (IsBoundaryMark(code)) {
      morae = 0;
      accentMorae = 0;
      previous = code;
      continue;
    }
    if (IsDevoicingCandidate(code)) {
      const bool devoice = ShouldDevoice(symbols, i, previous, morae, accentMorae);
      code = devoice ? DevoicedForm(code) : VoicedForm(code);
      symbols.SetAt(i, code);
    }
    ++morae;
    previous = code;
  }
}

}  // namespace velmora2

// Third rewriting pass: what each long vowel mark stands for.
#include "text/long_vowel_pass.h"

#include "text/symbol_table.h"

namespace velmora2 {
namespace {

// What a long vowel mark becomes after a mora of vowel class `vowelClass`.
int LengthenedForm(int vowelClass) {
  switch (vowelClass) {
    case 1: return 10;   // a
    case 2: return 11;   // i
    case 3: return 12;   // u
    case 4: return 13;   // e
    case 5: return 14;   // o
    case 6: return kMoraicNasal;
    case 12: return 170;  // II, devoiced long i
    case 13: return 171;  // UU, devoiced long u
    default: return kGeminate;
  }
}

// The codes whose vowel class a following long vowel mark takes: the vowels,
// the morae and the symbols still open while the text is read.
bool SetsVowel(int code) { return code >= 10 && code <= 197; }

}  // namespace

void ResolveLongVowels(SymbolString& symbols) {
  int vowelClass = 0;
  for (int i = 0; i < symbols.Length(); ++i) {
    const int code = symbols.At(i);
    if (code == kLongVowelMark) {
      symbols.SetAt(i, LengthenedForm(vowelClass));
    } else if (SetsVowel(code)) {
      vowelClass = VowelClass(code);
    }
  }
}

}  // namespace velmora2

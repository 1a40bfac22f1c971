// Fourth rewriting pass: the moraic nasal and the geminate assimilate.
#include "text/assimilation_pass.h"

#include "text/symbol_table.h"

namespace velmora2 {
namespace {

// Consonant classes that the assimilation looks at.
constexpr int kNasalClass = 6;
constexpr int kShClass = 10;
constexpr int kSClass = 11;

constexpr int kSilentGeminate = 198;  // 00
constexpr int kGeminateBeforeS = 199;  // ss
constexpr int kGeminateBeforeSh = 200;  // SS
constexpr int kDefaultNasal = 201;  // xg
constexpr int kLipNasal = 202;  // xm
constexpr int kTongueTipNasal = 203;  // xn

int GeminateBefore(int consonantClass) {
  if (consonantClass == kShClass) return kGeminateBeforeSh;
  if (consonantClass == kSClass) return kGeminateBeforeS;
  return kSilentGeminate;
}

int MoraicNasalBefore(int consonantClass) {
  switch (consonantClass) {
    case 14:  // b
    case 15:  // by
    case 27:  // m
    case 28:  // my
    case 31:  // p
    case 32:  // py
      return kLipNasal;
    case 10:  // sh
    case 11:  // s
    case 17:  // d
    case 18:  // dy
    case 24:  // j
    case 29:  // n
    case 30:  // ny
    case 33:  // r
    case 34:  // ry
    case 35:  // t
    case 36:  // ts
    case 37:  // ty
    case 40:  // z
      return kTongueTipNasal;
    default:
      return kDefaultNasal;
  }
}

// The codes that set the class seen by a moraic nasal or geminate before
// them: the vowels and morae. Marks and the assimilated forms do not.
bool SetsClass(int code) { return code >= 10 && code <= 197; }

}  // namespace

void AssimilateNasalAndGeminate(SymbolString& symbols) {
  // Class of the next mora to the right; 0 at the end of the text.
  int nextClass = 0;
  for (int i = symbols.Length() - 1; i >= 0; --i) {
    const int code = symbols.At(i);
    if (code == kGeminate) {
      symbols.SetAt(i, GeminateBefore(nextClass));
    } else if (code == kMoraicNasal) {
      symbols.SetAt(i, MoraicNasalBefore(nextClass));
      nextClass = kNasalClass;
    } else if (SetsClass(code)) {
      nextClass = ConsonantClass(code);
    }
  }
}

}  // namespace velmora2

// The phonetic alphabet: each symbol code's spelling and classes.
#include "text/symbol_table.h"

#include "data/symbol_table_data.h"

namespace velmora2 {
namespace {

// The g-row candidates: ga gi gu ge go (189 to 193) and Ga Gu Ge Go (194 to
// 197). Each run lies at a fixed distance from its plain and its nasal form.
constexpr int kFirstGCandidate = 189;
constexpr int kLastGCandidate = 193;
constexpr int kFirstGyCandidate = 194;
constexpr int kLastGyCandidate = 197;
constexpr int kPlainG = 54;     // ga
constexpr int kNasalG = 49;     // va
constexpr int kPlainGy = 117;   // Ga
constexpr int kNasalGy = 113;   // Va

// Devoicing candidate c has its devoiced form at c - 19 (ki 172 -> kI 153).
constexpr int kDevoicedDistance = kFirstDevoicingCandidate - 153;

// The row of `code`. Codes 204 to 255 never occur; they read row 0 so that
// no lookup leaves the table.
const SymbolRow& RowOf(int code) {
  const int c = LowByte(code);
  return kSymbolTable[c < kSymbolCount ? c : kNoSymbol];
}

bool InRange(int code, int first, int last) {
  const int c = LowByte(code);
  return c >= first && c <= last;
}

}  // namespace

const char* SpellingOf(int code) { return RowOf(code).spelling; }

bool IsVoiceless(int code) { return (RowOf(code).consonant & kVoicelessFlag) != 0; }

int ConsonantClass(int code) { return RowOf(code).consonant & kConsonantClassMask; }

int VowelClass(int code) { return RowOf(code).vowel; }

int DevoicedForm(int code) {
  if (!IsDevoicingCandidate(code)) return code;
  return LowByte(code) - kDevoicedDistance;
}

int VoicedForm(int code) {
  if (!IsDevoicingCandidate(code)) return code;
  return kVoicedForms[LowByte(code) - kFirstDevoicingCandidate];
}

int PlainGForm(int code) {
  if (InRange(code, kFirstGCandidate, kLastGCandidate)) {
    return LowByte(code) - kFirstGCandidate + kPlainG;
  }
  if (InRange(code, kFirstGyCandidate, kLastGyCandidate)) {
    return LowByte(code) - kFirstGyCandidate + kPlainGy;
  }
  return code;
}

int NasalGForm(int code) {
  if (InRange(code, kFirstGCandidate, kLastGCandidate)) {
    return LowByte(code) - kFirstGCandidate + kNasalG;
  }
  if (InRange(code, kFirstGyCandidate, kLastGyCandidate)) {
    return LowByte(code) - kFirstGyCandidate + kNasalGy;
  }
  return code;
}

// Searching from the highest code down makes every spelling that two rows
// share yield the higher code: the devoicing and g-row candidates rather
// than their plain forms, and 7 rather than 6 for ",,".
int CodeForSpelling(const char* text) {
  if (text == nullptr || text[0] == '\0') return kNoSymbol;
  for (int code = kSymbolCount - 1; code > kNoSymbol; --code) {
    const char* spelling = kSymbolTable[code].spelling;
    if (text[0] == spelling[0] && text[1] == spelling[1]) return code;
  }
  return kNoSymbol;
}

}  // namespace velmora2

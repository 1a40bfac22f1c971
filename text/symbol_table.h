// The phonetic alphabet: every symbol is one SymbolCode from 0 to 203, and
// the SymbolTable holds each code's spelling, voiceless flag, consonant class
// and vowel class. Every other part of the library asks these functions
// instead of comparing codes itself.
#ifndef VELMORA2_TEXT_SYMBOL_TABLE_H
#define VELMORA2_TEXT_SYMBOL_TABLE_H

#include <cstdint>

namespace velmora2 {

using SymbolCode = std::uint8_t;

// Codes with a role of their own.
enum : int {
  kNoSymbol = 0,
  kAccentMark = 1,
  kFullStopMark = 8,
  kQuestionMark = 9,
  kMoraicNasal = 150,
  kGeminate = 151,
  kLongVowelMark = 152,
  kSymbolCount = 204,
};

// All functions look only at the low 8 bits of `code`.
inline int LowByte(int code) { return code & 0xFF; }

// Every mark but the accent mark: 2 to 9.
inline bool IsBoundaryMark(int code) { return LowByte(code) >= 2 && LowByte(code) <= 9; }
// The marks that end a breath group: 6 to 9.
inline bool IsPauseMark(int code) { return LowByte(code) >= 6 && LowByte(code) <= 9; }
inline bool IsDevoicingCandidate(int code) { return LowByte(code) >= 172 && LowByte(code) <= 188; }
inline bool IsDevoicedMora(int code) { return LowByte(code) >= 153 && LowByte(code) <= 171; }
// The vowels and the moraic nasal in all its forms.
inline bool IsOnsetless(int code) {
  const int c = LowByte(code);
  return (c >= 10 && c <= 14) || c == 150 || (c >= 201 && c <= 203);
}

// The two letters of the code's row (not zero-terminated).
const char* SpellingOf(int code);
bool IsVoiceless(int code);
int ConsonantClass(int code);
int VowelClass(int code);
int DevoicedForm(int code);
int VoicedForm(int code);
int PlainGForm(int code);
int NasalGForm(int code);
// The highest code whose spelling equals the first two characters of
// `text`; 0 when there is none (or `text` is null or empty).
int CodeForSpelling(const char* text);

}  // namespace velmora2

#endif

// The steps that a counter word goes through after the last number word of
// a quantity: it is romanized, its three classes are found (from MODE or
// from the table of known counters), the number word may change before it,
// its first mora may be voiced or half-voiced, and the accent of number
// plus counter is placed.
#ifndef VELMORA2_TEXT_COUNTER_READER_H
#define VELMORA2_TEXT_COUNTER_READER_H

#include "text/symbol_string.h"

namespace velmora2 {

// The romanized counter is kept on the stack: room for as many spellings as
// the SymbolString can hold codes, so that every counter that can still be
// appended fits; a longer one is refused.
constexpr int kMaxCounterSpellings = SymbolString::kCapacity;
constexpr int kRomanizedCounterBytes = 2 * kMaxCounterSpellings + 1;

struct CounterClasses {
  int numberClass = 0;   // which ones words change, and the geminates
  int voicingClass = 0;  // what happens to the counter's first mora
  int accentClass = 0;   // where the accent of number plus counter falls
};

// Writes the romanized form of the kana `counter` into `romanized`, without
// its accent marks, with every g (G) that begins a spelling turned into the
// nasal v (V). `accentKey` becomes the number of symbols before the last
// accent mark (0 when there is none). 106 for a piece that is no kana or
// mark, and for a counter of more than kMaxCounterSpellings symbols.
int SpellCounter(const char* counter, char (&romanized)[kRomanizedCounterBytes], int* accentKey);

// The classes of the counter: from the three letters of `mode` when it is
// not null (106 when one is out of range or missing), otherwise from the
// first known counter with the same romanized text and accent key, or all
// 0 for an unknown counter.
int LookUpCounterClasses(const char* romanized, int accentKey, const char* mode,
                         CounterClasses* classes);

// The number word to read before the counter: a ones word (word classes
// 0..9) may be replaced; a tens or hundreds word (10, 11) stays, but
// `geminate` tells that its last mora becomes a geminate.
const char* ApplyNumberClass(int wordClass, int numberClass, const char* word, bool* geminate);

// Voices or half-voices the first mora of the romanized counter in place,
// as the voicing class asks after a word of `wordClass`.
void ApplyVoicing(char* romanized, int wordClass, int voicingClass);
// "wa" to "ba"; a first letter h, H, K, S, c, k, s, t to b, B, V, j, j, v,
// z, d; anything else stays.
void VoiceFirstMora(char* romanized);
// "wa" to "pa", "fu" to "pu"; a first letter h, H to p, P; anything else
// stays.
void HalfVoiceFirstMora(char* romanized);

// The accent index (1-based mora over number word, unit word and counter,
// 0 for none) of the last number word with its counter. `group` holds the
// four digits of the word's group, `place` is the word's place in it (0 =
// ones).
int CounterAccent(const char* group, int place, int wordClass, const char* word, const char* unit,
                  const char* counter, int accentClass, int accentKey);

}  // namespace velmora2

#endif

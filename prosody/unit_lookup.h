// The unit lookup: which unit of the voice's unit table plays a mora, by
// the phonetic classes of the mora and of the symbol before it.
//
// Every mora is played as a transition unit (the passage from the previous
// vowel or silence into the mora's consonant) and a steady unit (the body
// of the mora). The unit table holds S steady units (indexes 0 to S - 1)
// and then T transition units (S to S + T - 1); bytes 0 and 1 of each entry
// are its key, a pair of classes.
//
// Vowel classes: 1 to 5 the vowels a, i, u, e, o; 6 the moraic nasal, 7 to
// 9 its assimilated forms; 12 and 13 the devoiced morae (i and u). Marks
// have class 0 in both columns.
#ifndef VELMORA2_PROSODY_UNIT_LOOKUP_H
#define VELMORA2_PROSODY_UNIT_LOOKUP_H

#include "voice/voice_data.h"

namespace velmora2 {

struct UnitKey {
  int first;
  int second;
};

inline bool operator==(UnitKey a, UnitKey b) { return a.first == b.first && a.second == b.second; }

// Key of the steady unit of `code` after `previous`. A mora with an onset
// is keyed (consonant class, vowel class). An onsetless one (a vowel or a
// moraic nasal) is keyed (0, its vowel class) after a mark or a devoiced
// mora, and otherwise (vowel class of previous, its vowel class), where a
// previous assimilated nasal counts as the moraic nasal and then makes an
// assimilated nasal of `code` count as one too.
UnitKey SteadyKey(int previous, int code);
// The first steady unit with `key`; (0, 7 to 9) is looked up as (0, 6).
// Entry 0 when there is none.
int FindSteadyUnit(const VoiceData& voice, UnitKey key);

// Key of the transition unit from `previous` into `code`: (vowel class of
// previous, with an assimilated nasal counting as the moraic nasal; then
// the consonant class of code, or for an onsetless code the same class as
// the first, or 0 after a devoiced mora).
UnitKey TransitionKey(int previous, int code);
// The first transition unit with `key`, after the first class's
// assimilated nasals count as the moraic nasal and a palatalised consonant
// class folds onto the plain class of its place
// (data/palatal_folding_table.h). Entry S when there is none.
int FindTransitionUnit(const VoiceData& voice, UnitKey key);

}  // namespace velmora2

#endif

// SmoothJoinedPhrases: blends the pitch targets of two accent phrases joined
// by "+" with the contour of the two taken as one phrase.
#ifndef VELMORA2_PROSODY_JOINED_PHRASES_H
#define VELMORA2_PROSODY_JOINED_PHRASES_H

#include "prosody/phrase_record_list.h"
#include "prosody/prosody_parameters.h"

namespace velmora2 {

// Walks the neighbouring pairs (A, B) of `records`, whose targets are set.
// For every A that ends with "+", a merged record M of A and B is pitched
// with MoraPitch against F, the record after B: its first two morae keep
// A's targets (only those A has, when A has fewer than two morae), every
// further mora takes MoraPitch. Then A's morae from the third on and all of
// B's morae take the mean of their target and M's at the same place (B's
// mora j pairs with M's mora count of A + j), and F's first mora takes the
// mean of its target and M's contour value for the position after its end,
// unless M ends the group or F is a two-mora phrase with accent 1. M is
// removed again. Each pair starts at the B of the one before, so a chain
// A + B + C blends A with B and then the blended B with C.
//
// Returns 0, or 202 when M does not fit the store.
int SmoothJoinedPhrases(const ProsodyParameters& prosody, PhraseRecordList& records);

}  // namespace velmora2

#endif

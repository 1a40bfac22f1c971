// The pitch target of one mora: the contour value of its position in its
// phrase's accent pattern, scaled by the voice's gain and the phrase level,
// on top of the voice's base pitch.
#ifndef VELMORA2_PROSODY_MORA_PITCH_H
#define VELMORA2_PROSODY_MORA_PITCH_H

#include "prosody/phrase_record.h"
#include "prosody/prosody_parameters.h"

namespace velmora2 {

// The header fields of a phrase that the contour depends on. A shape need
// not belong to a record in the store: a long phrase is pitched as two
// shorter ones.
struct PhraseShape {
  int count;       // morae
  int accent;      // morae before the accent mark, 0 = no nucleus
  int endingType;  // the mark that closed the phrase
  int level;       // phrase level, 1024 = 1.0
};

PhraseShape ShapeOf(PhraseRecord record);

// Pitches are in 1/64 Hz.
constexpr int kPitchUnitsPerHz = 64;
// Lowest and highest pitch target (10 Hz and 1000 Hz).
constexpr int kLowestPitch = 640;
constexpr int kHighestPitch = 64000;

int ClampPitch(int pitch);

// The scaled contour value, in 1/64 Hz, of mora position `i` (0 to count;
// position count is the first mora of the next phrase) of `shape`, whose
// next phrase has accent `nextAccent` (0 when there is none):
// (v * gain + scaled base * 64) * level / 1024, truncating towards zero,
// where v is the pattern's contour value.
//
// - A phrase of fewer than two morae takes v[0] of the two-mora pattern
//   (unaccented or accented on its first mora) of the non-final records, at
//   every position.
// - A phrase of seven or more morae with its nucleus on mora 4 or later is
//   split there: the morae before the nucleus are pitched as an unaccented
//   phrase of accent - 1 morae joined to a phrase accented on its first
//   mora (the nucleus taking that phrase's value for the next phrase), the
//   rest as that phrase of count - accent + 1 morae from its position 1 on.
// - Otherwise the phrase's pattern is (count, accent, ending class), from
//   the final records when the phrase ends its breath group.
int ContourValue(const ProsodyParameters& prosody, int i, const PhraseShape& shape, int nextAccent);

// The pitch target of mora position `i` of `record`, whose next phrase is
// `next` (none when it is the last): the contour value taken as a signed
// 16-bit number, plus (base - scaled base) * 64, clamped to 640 to 64000.
int MoraPitch(const ProsodyParameters& prosody, int i, PhraseRecord record, PhraseRecord next);

}  // namespace velmora2

#endif

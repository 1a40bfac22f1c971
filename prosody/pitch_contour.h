// AssignPitch: gives every accent phrase of a breath group its phrase level
// and every mora its pitch target.
#ifndef VELMORA2_PROSODY_PITCH_CONTOUR_H
#define VELMORA2_PROSODY_PITCH_CONTOUR_H

#include "prosody/phrase_record_list.h"
#include "prosody/prosody_parameters.h"

namespace velmora2 {

// Pitches the group in `records`, whose previous breath group had ending
// type `previousEnding` (2 to 9). Returns 0, or 202 when two phrases joined
// by "+" cannot be merged for lack of room (see SmoothJoinedPhrases). An
// empty group is left as it is.
//
// Levels: the first phrase takes the start level of the previous ending,
// or, after a pause mark (previous ending 6 to 9), the single "," level when
// it ends the group with "," or "、" and the single "." level when it ends
// it with ".". Each further phrase takes the level of the one before it
// after "+", or after "/" when an unaccented phrase is followed by one
// accented on its first mora; the ";" level after ";"; and otherwise the
// level before it times the declination / 1024, raised to the level floor.
//
// Targets: every mora takes MoraPitch within its phrase. The first mora of
// a following phrase instead takes the value of its predecessor's contour
// for the position after its end, unless the predecessor ends the group,
// the following phrase has two morae and accent 1, or it has accent 1 after
// ";". Phrases joined by "+" are then blended with the contour of the two
// taken as one.
int AssignPitch(const ProsodyParameters& prosody, PhraseRecordList& records, int previousEnding);

}  // namespace velmora2

#endif

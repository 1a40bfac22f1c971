// ContourPoint: one contour value of an accent pattern, read from the
// voice's contour table, with the six-mora patterns stretched over longer
// phrases.
#ifndef VELMORA2_PROSODY_CONTOUR_POINT_H
#define VELMORA2_PROSODY_CONTOUR_POINT_H

#include "prosody/prosody_parameters.h"

namespace velmora2 {

// The value for mora position `i` (0 to m; position m is the first mora of
// the next phrase) of a phrase of `m` morae whose pattern is row `row` (0 to
// 59) of the accent pattern table. `final` selects the records of a phrase
// that ends its breath group (60 + row) over those of one followed by
// another phrase (row).
//
// For m of 6 or less the value is v[i]. A longer phrase (whose row is one of
// a six-mora pattern) stretches the pattern at the record's stretch point
// s: positions up to s take v[0] to v[s]; the next m - 6 positions move in
// a straight line from v[s] towards v[s + 1] (truncating towards zero); the
// rest take the pattern's tail v[s + 1] to v[6], so that its position 6
// falls on position m.
//
// The stretch point is limited to 7, so that v[s + 1] is a value of the
// same record whatever a voice holds. A row outside 0 to 59 gives 0.
int ContourPoint(const ProsodyParameters& prosody, bool final, int row, int i, int m);

}  // namespace velmora2

#endif

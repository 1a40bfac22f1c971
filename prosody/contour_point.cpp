// ContourPoint: one contour value of an accent pattern, stretched over long phrases.
#include "prosody/contour_point.h"

#include "data/accent_pattern_table.h"

namespace velmora2 {

namespace {

constexpr int kLongestPattern = 6;
// v[s + 1] must stay within v[0] to v[8].
constexpr int kLastStretchPoint = 7;

}  // namespace

int ContourPoint(const ProsodyParameters& prosody, bool final, int row, int i, int m) {
  if (row < 0 || row >= kAccentPatternRowCount) return 0;
  const int record = (final ? kAccentPatternRowCount : 0) + row;
  if (m <= kLongestPattern) return prosody.ContourEntry(record, i);

  int s = prosody.StretchPoint(record);
  if (s > kLastStretchPoint) s = kLastStretchPoint;
  const int stretched = m - kLongestPattern;  // positions added after s
  if (i <= s) return prosody.ContourEntry(record, i);
  if (i <= s + stretched) {
    const int from = prosody.ContourEntry(record, s);
    const int to = prosody.ContourEntry(record, s + 1);
    // With m = 9 and s = 2, three positions are added, so position 3 lies a quarter of the way
    // from v[2] to v[3].
    return from + (to - from) * (i - s) / (stretched + 1);
  }
  // Continuing that example, position 6 reads v[3] and position 9 reads v[6].
  return prosody.ContourEntry(record, i - stretched);
}

}  // namespace velmora2

// The pitch target of one mora.
#include "prosody/mora_pitch.h"

#include <cstdint>

#include "prosody/accent_pattern.h"
#include "prosody/contour_point.h"
#include "prosody/ending_type.h"

namespace velmora2 {

namespace {

// The shortest phrase with a pattern of its own.
constexpr int kShortestPattern = 2;
// Phrases of this many morae or more, accented this late or later, are
// split at their nucleus.
constexpr int kSplitMorae = 7;
constexpr int kSplitAccent = 4;

// Ending class of a phrase that ends its breath group.
int FinalEndingClass(int endingType) {
  switch (endingType) {
    case kFullStopEnding:
      return 1;
    case kQuestionEnding:
      return 2;
    default:  // "," and "、"
      return 0;
  }
}

int ScaledContour(const ProsodyParameters& prosody, int v, int level) {
  // The level scales the gain term and the scaled base together; the rest of the base is added
  // later in MoraPitch, untouched by the level.
  return (v * prosody.Gain() + prosody.ScaledBase() * kPitchUnitsPerHz) * level / PhraseRecord::kUnitLevel;
}

}  // namespace

PhraseShape ShapeOf(PhraseRecord record) {
  return PhraseShape{record.Count(), record.Accent(), record.EndingType(), record.Level()};
}

int ClampPitch(int pitch) {
  if (pitch < kLowestPitch) return kLowestPitch;
  if (pitch > kHighestPitch) return kHighestPitch;
  return pitch;
}

int ContourValue(const ProsodyParameters& prosody, int i, const PhraseShape& shape, int nextAccent) {
  const int m = shape.count;
  const int k = shape.accent;
  int v = 0;
  if (m < kShortestPattern) {
    const int row = FindAccentPattern(kShortestPattern, k != 0 ? 1 : 0, 0);
    v = ContourPoint(prosody, false, row, 0, kShortestPattern);
  } else if (m >= kSplitMorae && k >= kSplitAccent) {
    if (i < k) {
      // For count 8 and accent 5, positions 0 to 4 use a four-mora unaccented shape, and position
      // 4 is its value for the next phrase. Neither half can split again, as their accents are 0
      // and 1.
      const PhraseShape before{k - 1, 0, kJoinedEnding, shape.level};
      return ContourValue(prosody, i, before, 1);
    }
    // In the same example this shape has four morae, and position 5 becomes its position 1.
    const PhraseShape after{m - k + 1, 1, shape.endingType, shape.level};
    return ContourValue(prosody, i - k + 1, after, nextAccent);
  } else {
    const bool final = EndsBreathGroup(shape.endingType);
    // For a phrase inside the group the class is the next phrase's accent, which FindAccentPattern
    // clamps, so accents of 2 and above share a class.
    const int e = final ? FinalEndingClass(shape.endingType) : nextAccent;
    v = ContourPoint(prosody, final, FindAccentPattern(m, k, e), i, m);
  }
  return ScaledContour(prosody, v, shape.level);
}

int MoraPitch(const ProsodyParameters& prosody, int i, PhraseRecord record, PhraseRecord next) {
  const int nextAccent = next.IsNone() ? 0 : next.Accent();
  const int v = static_cast<std::int16_t>(ContourValue(prosody, i, ShapeOf(record), nextAccent));
  return ClampPitch(v + (prosody.Base() - prosody.ScaledBase()) * kPitchUnitsPerHz);
}

}  // namespace velmora2

// SmoothJoinedPhrases: the pitch targets of two phrases joined by "+".
#include "prosody/joined_phrases.h"

#include "prosody/ending_type.h"
#include "prosody/mora_pitch.h"
#include "velmora2.h"

namespace velmora2 {

namespace {

// A's first morae keep their own targets.
constexpr int kKeptMorae = 2;

int Mean(int a, int b) { return (a + b) / 2; }

// M's contour value for F's first mora, or 0 when F's first mora keeps its
// target (or F has none).
int PitchAfterMerged(const ProsodyParameters& prosody, PhraseRecord merged, PhraseRecord following) {
  if (EndsBreathGroup(merged.EndingType()) || following.IsNone() || following.Count() < 1) return 0;
  if (following.Count() == 2 && following.Accent() == 1) return 0;
  return MoraPitch(prosody, merged.Count(), merged, following);
}

// Pitches `merged`, the morae of `first` and then those of `second`, whose
// next phrase is `following`.
void PitchMerged(const ProsodyParameters& prosody, PhraseRecord first, PhraseRecord merged,
                 PhraseRecord following) {
  const int kept = first.Count() < kKeptMorae ? first.Count() : kKeptMorae;
  for (int i = 0; i < kept; ++i) merged.SetMoraPitch(i, first.MoraPitch(i));
  for (int i = kept; i < merged.Count(); ++i) merged.SetMoraPitch(i, MoraPitch(prosody, i, merged, following));
}

// Blends `first` from its third mora and all of `second` with `merged`,
// and the first mora of `following` with `after`, unless that is 0.
void Blend(PhraseRecord first, PhraseRecord second, PhraseRecord merged, PhraseRecord following, int after) {
  for (int i = kKeptMorae; i < first.Count(); ++i) {
    first.SetMoraPitch(i, Mean(first.MoraPitch(i), merged.MoraPitch(i)));
  }
  for (int j = 0; j < second.Count(); ++j) {
    second.SetMoraPitch(j, Mean(second.MoraPitch(j), merged.MoraPitch(first.Count() + j)));
  }
  if (after != 0) following.SetMoraPitch(0, Mean(following.MoraPitch(0), after));
}

}  // namespace

int SmoothJoinedPhrases(const ProsodyParameters& prosody, PhraseRecordList& records) {
  records.Rewind();
  for (;;) {
    PhraseRecord first = records.Next();
    PhraseRecord second = records.Next();
    if (second.IsNone()) return VELMORA2_OK;
    if (first.EndingType() == kJoinedEnding) {
      PhraseRecord following = records.Next();
      PhraseRecord merged = records.MergePair(first, second);
      if (merged.IsNone()) return VELMORA2_NO_ROOM_TO_JOIN;
      PitchMerged(prosody, first, merged, following);
      const int after = PitchAfterMerged(prosody, merged, following);
      Blend(first, second, merged, following, after);
      records.TruncateAt(merged);
    }
    records.SeekTo(second);
  }
}

}  // namespace velmora2

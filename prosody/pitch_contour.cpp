// AssignPitch: phrase levels and every mora's pitch target in a breath group.
#include "prosody/pitch_contour.h"

#include "prosody/ending_type.h"
#include "prosody/joined_phrases.h"
#include "prosody/mora_pitch.h"
#include "velmora2.h"

namespace velmora2 {

namespace {

// The level of the group's first phrase.
int FirstLevel(const ProsodyParameters& prosody, PhraseRecord first, int previousEnding) {
  if (EndsBreathGroup(previousEnding)) {
    const int ending = first.EndingType();
    if (ending == kCommaEnding || ending == kIdeographicCommaEnding) return prosody.SingleCommaLevel();
    if (ending == kFullStopEnding) return prosody.SingleFullStopLevel();
  }
  return prosody.StartLevel(previousEnding);
}

// The level of `next`, the phrase after `record`. The declination works on
// the level as `record` holds it, a 16-bit value, so that the product fits
// 32 bits whatever the voice's levels and declination.
int NextLevel(const ProsodyParameters& prosody, PhraseRecord record, PhraseRecord next) {
  const int level = record.Level();
  const int ending = record.EndingType();
  if (ending == kSemicolonEnding) return prosody.SemicolonLevel();
  if (ending == kJoinedEnding) return level;
  if (ending == kSlashEnding && record.Accent() == 0 && next.Accent() == 1) return level;
  const int declined = level * prosody.Declination() / PhraseRecord::kUnitLevel;
  return declined < prosody.LevelFloor() ? prosody.LevelFloor() : declined;
}

void AssignLevels(const ProsodyParameters& prosody, PhraseRecordList& records, int previousEnding) {
  records.Rewind();
  PhraseRecord record = records.Next();
  if (record.IsNone()) return;
  int level = FirstLevel(prosody, record, previousEnding);
  while (!record.IsNone()) {
    record.SetLevel(level);
    const PhraseRecord next = records.Next();
    if (!next.IsNone()) level = NextLevel(prosody, record, next);
    record = next;
  }
}

// True when the first mora of `next` continues the contour of `record`.
bool CarriesIntoNext(PhraseRecord record, PhraseRecord next) {
  if (EndsBreathGroup(record.EndingType()) || next.IsNone() || next.Count() < 1) return false;
  if (next.Count() == 2 && next.Accent() == 1) return false;
  if (record.EndingType() == kSemicolonEnding && next.Accent() == 1) return false;
  return next.MoraPitch(0) == 0;
}

void AssignTargets(const ProsodyParameters& prosody, PhraseRecordList& records) {
  records.Rewind();
  PhraseRecord record = records.Next();
  while (!record.IsNone()) {
    PhraseRecord next = records.Next();
    for (int i = 0; i < record.Count(); ++i) {
      if (record.MoraPitch(i) == 0) record.SetMoraPitch(i, MoraPitch(prosody, i, record, next));
    }
    if (CarriesIntoNext(record, next)) next.SetMoraPitch(0, MoraPitch(prosody, record.Count(), record, next));
    record = next;
  }
}

}  // namespace

int AssignPitch(const ProsodyParameters& prosody, PhraseRecordList& records, int previousEnding) {
  records.Rewind();
  if (records.Next().IsNone()) return VELMORA2_OK;
  AssignLevels(prosody, records, previousEnding);
  AssignTargets(prosody, records);
  return SmoothJoinedPhrases(prosody, records);
}

}  // namespace velmora2

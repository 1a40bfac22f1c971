// BuildUnits: the synthesis units that play a breath group's morae.
#include "prosody/unit_sequence.h"

#include "prosody/ending_type.h"
#include "prosody/mora_pitch.h"
#include "prosody/prosody_parameters.h"
#include "prosody/unit_lookup.h"
#include "text/symbol_table.h"
#include "velmora2.h"

namespace velmora2 {

namespace {

// The silence before a group stands as a full stop.
constexpr int kSilenceBefore = kFullStopMark;
// After a successful BuildUnits with at least one mora, these are the last mora's transition and
// steady units and the closing unit.
constexpr int kFinalUnits = 3;

// Walks the morae of a group and pushes their units, remembering the symbol
// and target before each one.
class UnitBuilder {
 public:
  UnitBuilder(const VoiceData& voice, UnitList& units)
      : voice_(voice),
        prosody_(voice.ProsodyBlock()),
        units_(units),
        previousPitch_(ClampPitch(prosody_.Base() * kPitchUnitsPerHz)) {}

  // Both keys pair this mora with the one before it, so the remembered code and pitch change only
  // after both pushes. If the second push fails, the transition unit is already in the list.
  bool AddMora(int code, int pitch) {
    // From 8000 to 9000, a mora with an onset glides at 8500, a later onsetless one at 8000.
    const int transitionPitch = IsOnsetless(code) && !first_ ? previousPitch_ : (previousPitch_ + pitch) / 2;
    if (!Push(FindTransitionUnit(voice_, TransitionKey(previousCode_, code)), transitionPitch)) return false;
    if (!Push(FindSteadyUnit(voice_, SteadyKey(previousCode_, code)), pitch)) return false;
    first_ = false;
    previousCode_ = code;
    previousPitch_ = pitch;
    return true;
  }

  // The ending type stands where the next mora's code would, so this must follow the last AddMora.
  bool Close(int endingType) {
    int pitch = previousPitch_;
    if (endingType == kQuestionEnding) {
      pitch = ClampPitch(pitch + prosody_.QuestionRise() * kPitchUnitsPerHz);
    }
    return Push(FindTransitionUnit(voice_, TransitionKey(previousCode_, endingType)), pitch);
  }

 private:
  bool Push(int unitIndex, int pitch) { return units_.Push(unitIndex, pitch) >= 0; }

  const VoiceData& voice_;
  const ProsodyParameters prosody_;
  UnitList& units_;
  int previousCode_ = kSilenceBefore;
  int previousPitch_;
  bool first_ = true;
};

}  // namespace

int BuildUnits(const VoiceData& voice, PhraseRecordList& records, UnitList& units) {
  records.Rewind();
  PhraseRecord record = records.Next();
  if (record.IsNone()) return VELMORA2_OK;
  UnitBuilder builder(voice, units);
  // The loop ends on a none record, so the last real one is kept for its ending type.
  PhraseRecord last = record;
  for (; !record.IsNone(); record = records.Next()) {
    for (int i = 0; i < record.Count(); ++i) {
      if (!builder.AddMora(record.MoraCode(i), record.MoraPitch(i))) return VELMORA2_GROUP_TOO_LONG;
    }
    last = record;
  }
  return builder.Close(last.EndingType()) ? VELMORA2_OK : VELMORA2_GROUP_TOO_LONG;
}

void MarkFinalUnits(UnitList& units) {
  const int count = units.Count();
  // With two units, i starts at -1, which the test skips, and 0 and 1 are flagged.
  for (int i = count - kFinalUnits; i < count; ++i) {
    if (i >= 0) units.SetFlags(i, UnitList::kFinalLengthening);
  }
}

}  // namespace velmora2

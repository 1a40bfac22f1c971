// The unit sequence of a breath group: the synthesis units that play its
// morae, in order, each with the pitch period it is played at.
#ifndef VELMORA2_PROSODY_UNIT_SEQUENCE_H
#define VELMORA2_PROSODY_UNIT_SEQUENCE_H

#include "prosody/phrase_record_list.h"
#include "prosody/unit_list.h"
#include "voice/voice_data.h"

namespace velmora2 {

// Appends to `units` the units of the pitched group in `records`: for every
// mora a transition unit and a steady unit, then one closing transition
// unit into the silence of the group's closing mark; a group with no
// records adds none. Returns 0, or 201 when `units` is full (the units
// pushed so far stay).
//
// The steady unit plays at the mora's target. The transition unit of the
// group's first mora, and of every mora with an onset, plays at the mean of
// the target before it and its own; that of a later onsetless mora plays
// at the target before it. The group starts from the voice's base pitch.
// The closing unit plays at the last target, raised by the voice's question
// rise when the last phrase ends with "?".
//
// The opening pitch (base * 64) and the raised closing pitch are limited to
// 640 to 64000 (10 Hz to 1000 Hz), like every target, so that every period
// fits its 14 bits whatever the voice holds.
int BuildUnits(const VoiceData& voice, PhraseRecordList& records, UnitList& units);

// Flags the last three units of `units` (all of them when there are fewer)
// for final lengthening.
void MarkFinalUnits(UnitList& units);

}  // namespace velmora2

#endif

// BreathGroupReader: takes the symbol string of a call one breath group at
// a time. A breath group runs up to and including the next pause mark
// (",", "、", ".", "。", "?", "？") and swallows every mark that follows it
// up to the next mora; inside it the phrase marks split the accent phrases,
// one phrase record each.
#ifndef VELMORA2_PROSODY_BREATH_GROUP_READER_H
#define VELMORA2_PROSODY_BREATH_GROUP_READER_H

#include <cstdint>

#include "prosody/phrase_record_list.h"
#include "prosody/unit_list.h"
#include "synth/voice_data.h"
#include "text/symbol_string.h"

namespace velmora2 {

class BreathGroupReader {
 public:
  // Starts reading `symbols` from its first code. The previous ending of
  // the first group is that first code when it is a mark 4 to 9, else 8.
  // Always 0.
  int Begin(const SymbolString& symbols);
  // True when every symbol has been taken into a breath group, or before
  // Begin.
  bool AtEnd() const;
  // Cuts the next breath group into `records` and sets `pause` to the
  // group's pause in samples at normal speed; pitches the group's morae
  // with the prosody block of `voice` and the previous ending
  // (AssignPitch); replaces the contents of `units` by the group's units
  // (BuildUnits, MarkFinalUnits); and makes the group's ending type the
  // previous ending. The first failure is returned as it stands: 200 when
  // the records do not fit (see PhraseRecordList::AddSymbol), 202 when two
  // phrases joined by "+" cannot be merged, 201 when the units do not fit.
  int NextGroup(PhraseRecordList& records, UnitList& units, std::uint16_t& pause, const VoiceData& voice);
  // Ending type of the group read last: the last mark of 2 or more in the
  // marks that trail it, or 5 when it ran to the end of the string. Before
  // the first group, the value that Begin set.
  int PreviousEnding() const { return previousEnding_; }

 private:
  int Length() const { return symbols_ == nullptr ? 0 : symbols_->Length(); }
  // Fills `records` with the phrases up to the next pause mark and reads
  // the marks after it, giving the group's ending type and pause.
  int CutGroup(PhraseRecordList& records, int& endingType, std::uint16_t& pause);
  // Steps over the run of marks at the position, the pause mark that ended
  // the group first.
  void ReadTrailingMarks(int& endingType, std::uint16_t& pause);

  std::uint8_t previousEnding_ = 8;
  std::int32_t position_ = 0;
  const SymbolString* symbols_ = nullptr;
  const VoiceData* voice_ = nullptr;
};

}  // namespace velmora2

#endif

// BreathGroupReader: takes the symbol string of a call one breath group at
// a time. A breath group runs up to and including the next pause mark
// (",", "、", ".", "。", "?", "？") and swallows every mark that follows it
// up to the next mora; inside it the phrase marks split the accent phrases,
// one phrase record each. Cutting the group is the reader's whole work: the
// synthesis driver pitches the records and builds the units.
#ifndef VELMORA2_PROSODY_BREATH_GROUP_READER_H
#define VELMORA2_PROSODY_BREATH_GROUP_READER_H

#include <cstdint>

#include "prosody/phrase_record_list.h"
#include "text/symbol_string.h"

namespace velmora2 {

// What cutting one breath group tells the stages after it.
struct BreathGroup {
  // Ending type of the group before this one (the value Begin set for the
  // first group): the pitch of the first phrase depends on it.
  int previousEnding = 0;
  // The last mark of 2 or more in the marks that trail the group, or 5
  // when it ran to the end of the string.
  int endingType = 0;
  // Samples of silence after the group, at normal speed.
  std::uint16_t pause = 0;
};

class BreathGroupReader {
 public:
  // Starts reading `symbols` from its first code. The previous ending of
  // the first group is that first code when it is a mark 4 to 9, else 8.
  // Always 0.
  int Begin(const SymbolString& symbols);
  // True when every symbol has been taken into a breath group, or before
  // Begin.
  bool AtEnd() const;
  // Cuts the next breath group into `records` (the phrases up to the next
  // pause mark) and describes it in `group`; the group's ending type then
  // becomes the previous ending. Returns 0, or 200 when the records do not
  // fit (see PhraseRecordList::AddSymbol), the records then holding what
  // fitted.
  int CutGroup(PhraseRecordList& records, BreathGroup& group);
  // Ending type of the group read last: the last mark of 2 or more in the
  // marks that trail it, or 5 when it ran to the end of the string. Before
  // the first group, the value that Begin set.
  int PreviousEnding() const { return previousEnding_; }

 private:
  int Length() const { return symbols_ == nullptr ? 0 : symbols_->Length(); }
  // Steps over the run of marks at the position, the pause mark that ended
  // the group first.
  void ReadTrailingMarks(int& endingType, std::uint16_t& pause);

  std::uint8_t previousEnding_ = 8;
  std::int32_t position_ = 0;
  const SymbolString* symbols_ = nullptr;
};

}  // namespace velmora2

#endif

// BreathGroupReader: cuts the symbol string into breath groups of phrase records.
#include "prosody/breath_group_reader.h"

#include "text/symbol_table.h"
#include "velmora2.h"

namespace velmora2 {

namespace {

// Ending type of a group that runs to the end of the string.
constexpr int kEndOfStringEnding = 5;
// The first group's previous ending unless the string starts with a mark
// 4 to 9.
constexpr int kDefaultPreviousEnding = kFullStopMark;
constexpr int kMaxPause = 0xFFFF;
constexpr int kAsciiCommaMark = 6;        // ","
constexpr int kIdeographicCommaMark = 7;  // "、"

// Samples of silence, at 8000 Hz and normal speed, that a mark adds when it
// trails a breath group: "," 666, "、" 2000, "." and "。" 4000; "?" adds
// none.
int TrailingPause(int code) {
  switch (code) {
    case kAsciiCommaMark:
      return 666;
    case kIdeographicCommaMark:
      return 2000;
    case kFullStopMark:
      return 4000;
    default:
      return 0;
  }
}

// The marks "/", ";" and the pause marks.
bool IsClosingPhraseMark(int code) { return code >= 4 && code <= kQuestionMark; }

}  // namespace

int BreathGroupReader::Begin(const SymbolString& symbols) {
  symbols_ = &symbols;
  position_ = 0;
  const int first = symbols.At(0);
  previousEnding_ = static_cast<std::uint8_t>(IsClosingPhraseMark(first) ? first : kDefaultPreviousEnding);
  return VELMORA2_OK;
}

bool BreathGroupReader::AtEnd() const { return symbols_ == nullptr || position_ >= symbols_->Length(); }

int BreathGroupReader::CutGroup(PhraseRecordList& records, BreathGroup& group) {
  group.previousEnding = previousEnding_;
  group.endingType = kEndOfStringEnding;
  group.pause = 0;
  records.Reset();
  while (position_ < Length()) {
    const int code = symbols_->At(position_);
    const int status = records.AddSymbol(code);
    if (status != VELMORA2_OK) return status;
    if (IsPauseMark(code)) break;
    ++position_;
  }
  if (position_ < Length()) ReadTrailingMarks(group.endingType, group.pause);
  previousEnding_ = static_cast<std::uint8_t>(group.endingType);
  return VELMORA2_OK;
}

void BreathGroupReader::ReadTrailingMarks(int& endingType, std::uint16_t& pause) {
  // The sum saturates: a long run of full stops gives the longest pause
  // rather than a short one.
  int sum = 0;
  for (; position_ < Length(); ++position_) {
    const int code = symbols_->At(position_);
    if (code > kQuestionMark) break;
    if (IsBoundaryMark(code)) endingType = code;
    sum += TrailingPause(code);
    if (sum > kMaxPause) sum = kMaxPause;
  }
  pause = static_cast<std::uint16_t>(sum);
}

}  // namespace velmora2

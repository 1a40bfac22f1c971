// PhraseRecordList: the accent-phrase records of one breath group.
#include "prosody/phrase_record_list.h"

#include "text/symbol_table.h"
#include "velmora2.h"

namespace velmora2 {

namespace {

// "&" leaves the records unchanged.
constexpr int kLinkMark = 2;
// Every code from here on is one mora.
constexpr int kFirstMoraCode = 10;

}  // namespace

void PhraseRecordList::SetStorage(std::uint8_t* store) {
  store_ = store;
  Reset();
}

void PhraseRecordList::Reset() {
  used_ = 0;
  cursor_ = 0;
}

// In a non-empty list this makes the first record count as open, so AddSymbol must not be called
// during a walk.
void PhraseRecordList::Rewind() { cursor_ = 0; }

PhraseRecord PhraseRecordList::Next() {
  if (cursor_ >= used_) return PhraseRecord();
  const PhraseRecord record = RecordAt(cursor_);
  cursor_ += record.SizeBytes();
  return record;
}

void PhraseRecordList::SeekTo(PhraseRecord record) {
  if (record.IsNone()) return;
  cursor_ = PositionOf(record);
}

void PhraseRecordList::TruncateAt(PhraseRecord record) {
  if (record.IsNone()) return;
  used_ = PositionOf(record);
  // Keeps cursor <= used, on which both Next and HasOpenRecord rely.
  if (cursor_ > used_) cursor_ = used_;
}

int PhraseRecordList::OpenRecord() {
  if (used_ + PhraseRecord::kHeaderBytes > kStoreBytes) return VELMORA2_TEXT_TOO_LONG;
  // Set before used_ grows, so that cursor_ < used_ afterwards, which is what marks the record as
  // open.
  cursor_ = used_;
  RecordAt(cursor_).WriteOpeningHeader();
  used_ += PhraseRecord::kHeaderBytes;
  return VELMORA2_OK;
}

int PhraseRecordList::AddSymbol(int code) {
  const int c = LowByte(code);
  if (c == kLinkMark) return VELMORA2_OK;
  const bool open = HasOpenRecord();
  // A mark that closes a phrase has nothing to close here; going on would create a record without
  // morae.
  if (!open && IsBoundaryMark(c)) return VELMORA2_OK;

  // Check the whole step before changing anything.
  const bool mora = c >= kFirstMoraCode;
  // The first mora of a phrase needs 6 + 4 = 10 bytes, a later one 4, and an accent mark in an
  // open record none.
  const int needed = (open ? 0 : PhraseRecord::kHeaderBytes) + (mora ? PhraseRecord::kItemBytes : 0);
  if (used_ + needed > kStoreBytes) return VELMORA2_TEXT_TOO_LONG;
  if (mora && open && RecordAt(cursor_).Count() >= PhraseRecord::kMaxMorae) return VELMORA2_TEXT_TOO_LONG;

  // Cannot fail, since the header bytes were counted in `needed`.
  if (!open) OpenRecord();
  PhraseRecord record = RecordAt(cursor_);
  if (mora) {
    record.AppendMora(c);
    used_ += PhraseRecord::kItemBytes;
  } else if (c == kAccentMark) {
    // A later accent mark overwrites an earlier one; a mark before the first mora stores 0, which
    // means no nucleus.
    record.SetAccent(record.Count());
  } else {
    record.SetEndingType(c);
    // Moving the cursor to the end closes the record, so the next mora opens a new one.
    cursor_ = used_;
  }
  return VELMORA2_OK;
}

PhraseRecord PhraseRecordList::MergePair(PhraseRecord first, PhraseRecord second) {
  const int savedCursor = cursor_;
  const int start = used_;
  cursor_ = used_;
  int status = OpenRecord();
  for (int i = 0; status == VELMORA2_OK && i < first.Count(); ++i) status = AddSymbol(first.MoraCode(i));
  for (int i = 0; status == VELMORA2_OK && i < second.Count(); ++i) status = AddSymbol(second.MoraCode(i));
  // Restored on success and failure alike, so a walk in progress resumes where it was.
  cursor_ = savedCursor;
  if (status != VELMORA2_OK) {
    // Gives back the header and any morae already appended before the room or the 255-mora limit
    // ran out.
    used_ = start;
    return PhraseRecord();
  }

  PhraseRecord merged = RecordAt(start);
  if (first.Accent() != 0) {
    merged.SetAccent(first.Accent());
  } else if (second.Accent() != 0) {
    // With 4 morae in an unaccented first phrase and accent 2 in the second, the merged accent is
    // 6.
    merged.SetAccent(second.Accent() + first.Count());
  }
  merged.SetLevel(first.Level());
  merged.SetEndingType(second.EndingType());
  return merged;
}

}  // namespace velmora2

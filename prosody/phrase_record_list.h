// PhraseRecordList: the accent-phrase records of one breath group, end to
// end in a 26624-byte store (the phrase record region of the work area).
//
// `used` counts the bytes taken by records; `cursor` is the byte position of
// the current record, 0 <= cursor <= used. While cursor < used, the record at
// cursor is the open record, always the last one, and new morae go into it;
// when cursor = used no record is open. After the records are built, the
// cursor serves as the read position of the walk with Rewind and Next.
#ifndef VELMORA2_PROSODY_PHRASE_RECORD_LIST_H
#define VELMORA2_PROSODY_PHRASE_RECORD_LIST_H

#include <cstdint>

#include "prosody/phrase_record.h"

namespace velmora2 {

class PhraseRecordList {
 public:
  static constexpr int kStoreBytes = 26624;

  // Attaches the store (kStoreBytes bytes) and empties the list.
  void SetStorage(std::uint8_t* store);
  // Drops every record.
  void Reset();
  // Moves the cursor back to the first record.
  void Rewind();
  // The record at the cursor, which then steps past it; none when the
  // cursor has reached the end of the records.
  PhraseRecord Next();
  // Moves the cursor to `record`.
  void SeekTo(PhraseRecord record);
  // Drops `record` and every record after it. A cursor beyond the new end
  // is brought back to it.
  void TruncateAt(PhraseRecord record);

  // Starts a new empty record after the last one and makes it the open
  // record. 200 when its header does not fit.
  int OpenRecord();
  // Feeds one SymbolCode into the records:
  //   2 ("&")       ignored;
  //   3 to 9        closes the open record with this ending type, or is
  //                 ignored when no record is open;
  //   1 ("'")       the open record's accent := its mora count so far;
  //   10 and above  a new mora item (pitch 0) in the open record;
  //   0             closes the open record with ending type 0.
  // Codes 0, 1 and the morae open a record first when none is open.
  // 200, with nothing changed, when the bytes needed do not fit the store
  // or the open record already holds 255 morae.
  int AddSymbol(int code);
  // Builds after the last record one record holding the morae of `first`
  // and then of `second` (pitch targets 0), with the level of `first`, the
  // ending type of `second`, and the accent of `first`, else the accent of
  // `second` counted from the start of `first`, else 0. The cursor is kept.
  // The merged record stays until TruncateAt removes it. Returns none, with
  // the store as it was, when the merged record does not fit.
  PhraseRecord MergePair(PhraseRecord first, PhraseRecord second);

  int Used() const { return used_; }
  int Cursor() const { return cursor_; }

 private:
  bool HasOpenRecord() const { return cursor_ < used_; }
  PhraseRecord RecordAt(int position) const { return PhraseRecord(store_ + position); }
  int PositionOf(PhraseRecord record) const { return static_cast<int>(record.Bytes() - store_); }

  std::uint8_t* store_ = nullptr;
  int used_ = 0;
  int cursor_ = 0;
};

}  // namespace velmora2

#endif

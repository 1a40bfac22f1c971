// Test helper: the phrase records of one breath group, fed symbol by symbol
// into a PhraseRecordList over a store of its own.
#ifndef VELMORA2_TESTS_PROSODY_GROUP_RECORDS_H
#define VELMORA2_TESTS_PROSODY_GROUP_RECORDS_H

#include <cstdint>
#include <vector>

#include "prosody/phrase_record.h"
#include "prosody/phrase_record_list.h"
#include "velmora2.h"

namespace velmora2 {
namespace testing {

class GroupRecords {
 public:
  GroupRecords() { list.SetStorage(store.data()); }
  GroupRecords(const GroupRecords&) = delete;
  GroupRecords& operator=(const GroupRecords&) = delete;

  // Empties the list and feeds `symbols` into it, as one breath group.
  int Build(const std::vector<int>& symbols) {
    list.Reset();
    for (int code : symbols) {
      const int status = list.AddSymbol(code);
      if (status != VELMORA2_OK) return status;
    }
    return VELMORA2_OK;
  }

  // Record n (0-based) in store order, or none.
  PhraseRecord Record(int n) {
    list.Rewind();
    PhraseRecord r = list.Next();
    for (int i = 0; i < n && !r.IsNone(); ++i) r = list.Next();
    return r;
  }

  int RecordCount() {
    list.Rewind();
    int n = 0;
    while (!list.Next().IsNone()) ++n;
    return n;
  }

  std::vector<int> Levels() {
    std::vector<int> levels;
    list.Rewind();
    for (PhraseRecord r = list.Next(); !r.IsNone(); r = list.Next()) levels.push_back(r.Level());
    return levels;
  }

  // The targets of every mora of the group, in order.
  std::vector<int> Pitches() {
    std::vector<int> pitches;
    list.Rewind();
    for (PhraseRecord r = list.Next(); !r.IsNone(); r = list.Next()) {
      for (int i = 0; i < r.Count(); ++i) pitches.push_back(r.MoraPitch(i));
    }
    return pitches;
  }

  std::vector<std::uint8_t> store = std::vector<std::uint8_t>(PhraseRecordList::kStoreBytes, 0);
  PhraseRecordList list;
};

}  // namespace testing
}  // namespace velmora2

#endif

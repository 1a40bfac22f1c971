/*
 * Checks how phrase symbols become packed records in a fixed-size store, and how those records are
 * walked, cut off and merged. The tests feed codes through AddSymbol and then compare Used, Cursor
 * and raw bytes, working out offsets from 6 bytes per header and 4 per mora. The store is the
 * fixture's own array with guard bytes behind it, and FillClosedUpTo brings it to an exact fill
 * level for the boundary cases. Reading back starts with Rewind or SeekTo, since adding symbols
 * leaves the cursor at the end.
 */
#include "prosody/phrase_record_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "tests/support/symbol_codes.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using namespace testing::codes;
constexpr int kStoreBytes = PhraseRecordList::kStoreBytes;

class PhraseRecordListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 0xEE marks bytes the list has not written; the tests look for it in the spare byte of a mora
    // slot and in the guard area.
    std::memset(store, 0xEE, sizeof store);
    records.SetStorage(store);
  }

  // Feeds the codes in order; the first failure is returned.
  int Feed(std::initializer_list<int> codes) {
    for (int code : codes) {
      const int status = records.AddSymbol(code);
      if (status != VELMORA2_OK) return status;
    }
    return VELMORA2_OK;
  }

  // Adds a closed record of `morae` morae (at most 255, maybe none):
  // 6 + 4 * morae bytes.
  void AddClosedRecord(int morae) {
    // A closing mark with no open record adds nothing, so the accent mark is what makes a record
    // of 0 morae possible: it takes the 6-byte header and no mora slot.
    ASSERT_EQ(records.AddSymbol(kAccent), VELMORA2_OK);  // opens the record
    for (int i = 0; i < morae; ++i) ASSERT_EQ(records.AddSymbol(kA + i % 5), VELMORA2_OK);
    ASSERT_EQ(records.AddSymbol(kSlash), VELMORA2_OK);
  }

  // Adds closed records until `used` is `bytes`. A record takes 6 + 4k
  // bytes, so an odd number of records fills a rest of 2 modulo 4 and an
  // even number one of 0 modulo 4.
  void FillClosedUpTo(int bytes) {
    const int rest = bytes - records.Used();
    // No record fits a rest of 2 or 4, and a rest of 8 would need an even number of records, whose
    // headers alone take 12 bytes.
    ASSERT_TRUE(rest == 0 || (rest >= 6 && rest % 2 == 0 && rest != 8)) << rest;
    if (rest == 0) return;
    // Stepping by two keeps the parity, so the division by 4 stays exact. For a rest of 1030 one
    // record would need 256 morae, so count becomes 3 with 253 morae to place: 1018 + 6 + 6 bytes.
    int count = rest % 4 == 2 ? 1 : 2;
    while ((rest - 6 * count) / 4 > 255 * count) count += 2;
    int morae = (rest - 6 * count) / 4;
    for (int i = 0; i < count; ++i) {
      // Morae go into the earliest records first, so the last ones may be bare headers.
      const int k = morae < 255 ? morae : 255;
      AddClosedRecord(k);
      morae -= k;
    }
    ASSERT_EQ(records.Used(), bytes);
    ASSERT_EQ(records.Cursor(), bytes);
  }

  // Bytes past the end of the store stay 0xEE unless something overruns it.
  static constexpr int kGuardBytes = 16;
  bool GuardIntact() const {
    for (int i = 0; i < kGuardBytes; ++i) {
      if (store[kStoreBytes + i] != 0xEE) return false;
    }
    return true;
  }

  // SetStorage receives no size, so the array must hold at least PhraseRecordList::kStoreBytes;
  // the guard bytes come on top of that.
  std::uint8_t store[kStoreBytes + kGuardBytes];
  PhraseRecordList records;
};

TEST_F(PhraseRecordListTest, RecordBytesFollowTheStoreLayout) {
  ASSERT_EQ(Feed({kKa, kAccent, kA, kI, kSlash}), VELMORA2_OK);
  const std::uint8_t expected[] = {
      171, 3, 1, 4, 0x00, 0x04,  // tag, count, accent, ending type, level 1024
      0, 0, kKa, 0xEE,           // pitch 0, code; the spare byte is never written
      0, 0, kA, 0xEE,            //
      0, 0, kI, 0xEE,
  };
  EXPECT_EQ(records.Used(), 18);
  EXPECT_EQ(records.Cursor(), 18);
  EXPECT_EQ(std::memcmp(store, expected, sizeof expected), 0);

  // The level and the pitch targets are little-endian 16-bit fields.
  records.Rewind();
  PhraseRecord record = records.Next();
  record.SetLevel(0x1234);
  // The slot of mora 2 starts at 6 + 4 * 2 = 14, with the low byte of the pitch first.
  record.SetMoraPitch(2, 0xABCD);
  EXPECT_EQ(store[4], 0x34);
  EXPECT_EQ(store[5], 0x12);
  EXPECT_EQ(store[14], 0xCD);
  EXPECT_EQ(store[15], 0xAB);
  EXPECT_EQ(record.Level(), 0x1234);
  EXPECT_EQ(record.MoraPitch(2), 0xABCD);
  EXPECT_EQ(record.MoraPitch(1), 0);
  EXPECT_EQ(record.MoraCode(2), kI);
}

TEST_F(PhraseRecordListTest, WalkSeekAndTruncate) {
  // The records take 14, 10 and 10 bytes and so start at offsets 0, 14 and 24; the last one is
  // left open.
  ASSERT_EQ(Feed({kA, kI, kJoin, kU, kComma, kKa}), VELMORA2_OK);
  records.Rewind();
  const PhraseRecord first = records.Next();
  const PhraseRecord second = records.Next();
  const PhraseRecord third = records.Next();
  ASSERT_FALSE(first.IsNone());
  ASSERT_FALSE(second.IsNone());
  ASSERT_FALSE(third.IsNone());
  EXPECT_TRUE(records.Next().IsNone());
  EXPECT_EQ(first.Bytes(), store);
  EXPECT_EQ(second.Bytes(), store + 14);
  EXPECT_EQ(third.Bytes(), store + 24);
  EXPECT_EQ(first.EndingType(), kJoin);
  EXPECT_EQ(second.EndingType(), kComma);
  EXPECT_EQ(third.EndingType(), kStop);  // never closed

  // SeekTo puts the cursor on the record itself, not behind it, so Next returns that record again.
  records.SeekTo(second);
  EXPECT_EQ(records.Next().Bytes(), second.Bytes());

  // Truncating drops the given record and what follows it, and moves the cursor to the new end.
  records.TruncateAt(second);
  EXPECT_EQ(records.Used(), 14);
  EXPECT_EQ(records.Cursor(), 14);
  EXPECT_TRUE(records.Next().IsNone());
  records.Rewind();
  EXPECT_EQ(records.Next().Bytes(), first.Bytes());
  EXPECT_TRUE(records.Next().IsNone());
}

// The count is a single header byte, hence the limit. The refused mora has another code than the
// 255 stored ones, so an overwritten last slot would show in MoraCode(254).
TEST_F(PhraseRecordListTest, APhraseHoldsAtMost255Morae) {
  for (int i = 0; i < 255; ++i) ASSERT_EQ(records.AddSymbol(kKa), VELMORA2_OK);
  const int used = records.Used();
  EXPECT_EQ(records.AddSymbol(kA), VELMORA2_TEXT_TOO_LONG);
  EXPECT_EQ(records.Used(), used);
  // The next phrase starts afresh.
  ASSERT_EQ(Feed({kSlash, kA}), VELMORA2_OK);

  records.Rewind();
  const PhraseRecord full = records.Next();
  EXPECT_EQ(full.Count(), 255);
  EXPECT_EQ(full.MoraCode(254), kKa);
  EXPECT_EQ(full.EndingType(), kSlash);
  const PhraseRecord next = records.Next();
  EXPECT_EQ(next.Count(), 1);
  EXPECT_EQ(next.MoraCode(0), kA);
}

TEST_F(PhraseRecordListTest, StepsThatPassTheStoreFailAndAddNothing) {
  struct Case {
    const char* name;
    int closedBytes;  // closed records up to here
    bool openRecord;  // then an open record of one mora (10 bytes)
    int code;
    int status;
  };
  // With openRecord another 10 bytes are gone before the tested symbol: kStoreBytes - 12 leaves 2
  // free, too few for a mora, and kStoreBytes - 14 leaves exactly the 4 it takes. Accent and
  // closing marks only fill header fields of a record already open, so they succeed with nothing
  // free.
  const Case cases[] = {
      // A mora that opens a record needs 10 bytes, even where its header fits.
      {"mora opening a record, 6 bytes free", kStoreBytes - 6, false, kA, VELMORA2_TEXT_TOO_LONG},
      {"mora opening a record, 8 bytes free", kStoreBytes - 8, false, kA, VELMORA2_TEXT_TOO_LONG},
      {"mora opening the last record", kStoreBytes - 10, false, kA, VELMORA2_OK},
      {"mora into a full store", kStoreBytes, false, kA, VELMORA2_TEXT_TOO_LONG},
      {"accent mark opening a record, 4 bytes free", kStoreBytes - 4, false, kAccent, VELMORA2_TEXT_TOO_LONG},
      {"accent mark opening the last record", kStoreBytes - 6, false, kAccent, VELMORA2_OK},
      {"mora into the open record, 2 bytes free", kStoreBytes - 12, true, kA, VELMORA2_TEXT_TOO_LONG},
      {"last mora into the open record", kStoreBytes - 14, true, kA, VELMORA2_OK},
      {"accent into a full store", kStoreBytes - 10, true, kAccent, VELMORA2_OK},
      {"closing mark into a full store", kStoreBytes - 10, true, kComma, VELMORA2_OK},
      {"ignored mark into a full store", kStoreBytes, false, kSlash, VELMORA2_OK},
      {"link mark into a full store", kStoreBytes, false, kLink, VELMORA2_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test, so the cases share one list and must empty it. The store
    // is not refilled with 0xEE, so guard damage in one case fails the later ones too.
    records.Reset();
    FillClosedUpTo(c.closedBytes);
    if (c.openRecord) {
      ASSERT_EQ(records.AddSymbol(kU), VELMORA2_OK);
    }
    // A refused symbol must not leave a header behind either: with 6 bytes free the header alone
    // would fit, yet Used has to stay the same.
    const int used = records.Used();
    const int cursor = records.Cursor();
    EXPECT_EQ(records.AddSymbol(c.code), c.status);
    if (c.status != VELMORA2_OK) {
      EXPECT_EQ(records.Used(), used);
      EXPECT_EQ(records.Cursor(), cursor);
    }
    EXPECT_LE(records.Used(), kStoreBytes);
    EXPECT_TRUE(GuardIntact());
  }
}

// Calls OpenRecord directly, with 2 bytes free for a 6-byte header.
TEST_F(PhraseRecordListTest, OpenRecordFailsWhenTheHeaderDoesNotFit) {
  FillClosedUpTo(kStoreBytes - 2);
  EXPECT_EQ(records.OpenRecord(), VELMORA2_TEXT_TOO_LONG);
  EXPECT_EQ(records.Used(), kStoreBytes - 2);
}

TEST_F(PhraseRecordListTest, MergePairJoinsTheMoraeAndPlacesTheAccent) {
  struct Case {
    const char* name;
    std::initializer_list<int> codes;  // two records, the first closed by "+"
    int accent;
  };
  // An accent in the first record wins even if the second has one too. Otherwise the second's
  // accent is shifted by the first's count, 3 + 2 = 5 or 3 + 1 = 4, and with neither it stays 0.
  const Case cases[] = {
      {"accent of the first", {kA, kAccent, kI, kU, kJoin, kKa, kAccent, kA, kComma}, 1},
      {"accent of the second, after the first's morae", {kA, kI, kU, kJoin, kKa, kA, kAccent, kComma}, 5},
      {"no accent", {kA, kI, kU, kJoin, kKa, kA, kComma}, 0},
      {"accent on the first mora of the second", {kA, kI, kU, kJoin, kKa, kAccent, kA, kComma}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    records.Reset();
    ASSERT_EQ(Feed(c.codes), VELMORA2_OK);
    records.Rewind();
    PhraseRecord first = records.Next();
    PhraseRecord second = records.Next();
    // Two different levels show that the merged record takes the first one's, while its ending
    // type comes from the second. The pitch set on the first must not be carried over: merged
    // targets start at 0.
    first.SetLevel(900);
    second.SetLevel(1100);
    first.SetMoraPitch(0, 6400);
    const int used = records.Used();
    // After two Next calls the cursor stands at the end of the store; moving it back makes any
    // change by MergePair visible.
    records.SeekTo(second);

    const PhraseRecord merged = records.MergePair(first, second);
    ASSERT_FALSE(merged.IsNone());
    EXPECT_EQ(merged.Bytes(), store + used);
    EXPECT_EQ(records.Used(), used + 6 + 4 * 5);
    EXPECT_EQ(records.Cursor(), second.Bytes() - store);
    EXPECT_EQ(merged.Count(), 5);
    const int codes[] = {kA, kI, kU, kKa, kA};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(merged.MoraCode(i), codes[i]);
      EXPECT_EQ(merged.MoraPitch(i), 0);
    }
    EXPECT_EQ(merged.Accent(), c.accent);
    EXPECT_EQ(merged.Level(), 900);
    EXPECT_EQ(merged.EndingType(), kComma);
    // The walk goes on from where it was, into the merged record.
    EXPECT_EQ(records.Next().Bytes(), second.Bytes());
    EXPECT_EQ(records.Next().Bytes(), merged.Bytes());

    records.TruncateAt(merged);
    EXPECT_EQ(records.Used(), used);
  }
}

TEST_F(PhraseRecordListTest, MergePairWithoutRoomGivesNoneAndLeavesTheStore) {
  AddClosedRecord(3);
  AddClosedRecord(2);
  // The merged record is appended behind the fillers, not next to its pair, so only the room after
  // the last record counts.
  FillClosedUpTo(kStoreBytes - 20);  // the merged record of 5 morae needs 26
  records.Rewind();
  const PhraseRecord first = records.Next();
  const PhraseRecord second = records.Next();
  records.SeekTo(second);
  EXPECT_TRUE(records.MergePair(first, second).IsNone());
  EXPECT_EQ(records.Used(), kStoreBytes - 20);
  EXPECT_EQ(records.Next().Bytes(), second.Bytes());
  EXPECT_TRUE(GuardIntact());

  // One mora fewer fits exactly.
  records.TruncateAt(second);
  // The pair now has 3 + 1 morae and needs 6 + 4 * 4 = 22 bytes, the room left by the fill below.
  AddClosedRecord(1);
  FillClosedUpTo(kStoreBytes - 22);
  records.Rewind();
  const PhraseRecord a = records.Next();
  const PhraseRecord b = records.Next();
  const PhraseRecord merged = records.MergePair(a, b);
  ASSERT_FALSE(merged.IsNone());
  EXPECT_EQ(merged.Count(), 4);
  EXPECT_EQ(records.Used(), kStoreBytes);
}

TEST_F(PhraseRecordListTest, MergePairOfMoreThan255MoraeGivesNone) {
  // 200 + 56 = 256 is one more than the count byte holds; the store has plenty of room, so the
  // count alone decides.
  AddClosedRecord(200);
  AddClosedRecord(56);
  records.Rewind();
  const PhraseRecord first = records.Next();
  const PhraseRecord second = records.Next();
  const int used = records.Used();
  EXPECT_TRUE(records.MergePair(first, second).IsNone());
  EXPECT_EQ(records.Used(), used);

  // Keeps the record of 200 and replaces the other, for a sum of exactly 255.
  records.TruncateAt(second);
  AddClosedRecord(55);
  records.Rewind();
  const PhraseRecord a = records.Next();
  const PhraseRecord b = records.Next();
  const PhraseRecord merged = records.MergePair(a, b);
  ASSERT_FALSE(merged.IsNone());
  EXPECT_EQ(merged.Count(), 255);
}

}  // namespace
}  // namespace velmora2

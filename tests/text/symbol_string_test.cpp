#include "text/symbol_string.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/symbol_buffer.h"
#include "tests/support/symbol_codes.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using namespace testing::codes;

using ::testing::ElementsAre;
using testing::SymbolBuffer;

// Clears first so that a test can refill one buffer in a loop. A failed assertion leaves only this
// helper, so the calling test carries on with the codes stored so far.
void Fill(SymbolString& symbols, const std::vector<int>& codes) {
  symbols.Clear();
  for (int code : codes) ASSERT_EQ(symbols.Push(code), VELMORA2_OK);
}

TEST(SymbolString, AttachClearsAndOnlyClearWritesATerminator) {
  SymbolBuffer buffer;
  EXPECT_EQ(buffer.symbols.Length(), 0);
  EXPECT_EQ(buffer.Byte(0), 0);
  EXPECT_EQ(buffer.Byte(1), SymbolBuffer::kFill);

  ASSERT_EQ(buffer.symbols.Push(kA), VELMORA2_OK);
  ASSERT_EQ(buffer.symbols.Push(kI), VELMORA2_OK);
  EXPECT_EQ(buffer.Byte(2), SymbolBuffer::kFill) << "Push wrote past the last code";

  buffer.symbols.Clear();
  EXPECT_EQ(buffer.symbols.Length(), 0);
  EXPECT_EQ(buffer.Byte(0), 0);
  EXPECT_EQ(buffer.Byte(1), 11);
}

TEST(SymbolString, PushStoresAtMost2047Codes) {
  SymbolBuffer buffer;
  for (int i = 0; i < SymbolString::kCapacity; ++i) {
    ASSERT_EQ(buffer.symbols.Push(10 + i % 100), VELMORA2_OK) << "code " << i;
  }
  EXPECT_EQ(buffer.symbols.Push(kA), VELMORA2_TEXT_TOO_LONG);
  EXPECT_EQ(buffer.symbols.Length(), SymbolString::kCapacity);
  EXPECT_EQ(buffer.symbols.At(SymbolString::kCapacity - 1), 10 + (SymbolString::kCapacity - 1) % 100);
  EXPECT_EQ(buffer.Byte(SymbolString::kCapacity), SymbolBuffer::kFill);
  EXPECT_TRUE(buffer.GuardIntact());
}

TEST(SymbolString, AppendCodesKeepsTheCodesBeforeAFailure) {
  SymbolBuffer buffer;
  const std::uint8_t codes[] = {kKa, kAccent, kSa, kNoCode};
  ASSERT_EQ(buffer.symbols.AppendCodes(codes), VELMORA2_OK);
  EXPECT_THAT(buffer.Codes(), ElementsAre(15, 1, 20));

  while (buffer.symbols.Length() < SymbolString::kCapacity - 2) buffer.symbols.Push(kA);
  EXPECT_EQ(buffer.symbols.AppendCodes(codes), VELMORA2_TEXT_TOO_LONG);
  EXPECT_EQ(buffer.symbols.Length(), SymbolString::kCapacity);
  EXPECT_EQ(buffer.symbols.At(SymbolString::kCapacity - 2), 15);
  EXPECT_EQ(buffer.symbols.At(SymbolString::kCapacity - 1), 1);
  EXPECT_TRUE(buffer.GuardIntact());
}

TEST(SymbolString, AtYieldsZeroOutsideTheString) {
  SymbolBuffer buffer;
  Fill(buffer.symbols, {kA, kI});
  EXPECT_EQ(buffer.symbols.At(-1), 0);
  EXPECT_EQ(buffer.symbols.At(0), 10);
  EXPECT_EQ(buffer.symbols.At(1), 11);
  // The byte at position 2 is not part of the string, whatever it holds.
  EXPECT_EQ(buffer.symbols.At(2), 0);
  buffer.symbols.SetAt(1, 203);
  EXPECT_EQ(buffer.symbols.At(1), 203);
}

TEST(SymbolString, FindSearchesTheHalfOpenRange) {
  SymbolBuffer buffer;
  Fill(buffer.symbols, {kA, kAccent, kI, kAccent, kU});
  struct Case {
    int from, to, code, expected;
  };
  const Case cases[] = {
      {0, 0, 1, -1},  // empty range
      {3, 2, 1, -1},  // reversed range
      {0, 5, 1, 1},   // the first of two
      {2, 5, 1, 3},   //
      {0, 3, 1, 1},   //
      {2, 3, 1, -1},  // `to` itself is not searched
      {0, 5, 13, -1},
      {4, 5, 12, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(buffer.symbols.Find(c.from, c.to, c.code), c.expected)
        << "Find(" << c.from << ", " << c.to << ", " << c.code << ")";
  }
}

TEST(SymbolString, EraseRemovesOnlyInsideTheString) {
  SymbolBuffer buffer;
  Fill(buffer.symbols, {kA, kI, kU, kE});
  buffer.symbols.Erase(4);
  buffer.symbols.Erase(-1);
  EXPECT_THAT(buffer.Codes(), ElementsAre(10, 11, 12, 13));
  buffer.symbols.Erase(1);
  EXPECT_THAT(buffer.Codes(), ElementsAre(10, 12, 13));
  buffer.symbols.Erase(2);
  EXPECT_THAT(buffer.Codes(), ElementsAre(10, 12));
  buffer.symbols.Erase(0);
  EXPECT_THAT(buffer.Codes(), ElementsAre(12));
}

TEST(SymbolString, InsertShiftsTheRestOrDoesNothing) {
  SymbolBuffer buffer;
  Fill(buffer.symbols, {kA, kI});
  buffer.symbols.Insert(3, 1);   // length + 1
  buffer.symbols.Insert(-1, 1);
  EXPECT_THAT(buffer.Codes(), ElementsAre(10, 11));
  buffer.symbols.Insert(2, 12);  // at length: appends
  EXPECT_THAT(buffer.Codes(), ElementsAre(10, 11, 12));
  buffer.symbols.Insert(0, 1);
  EXPECT_THAT(buffer.Codes(), ElementsAre(1, 10, 11, 12));
  buffer.symbols.Insert(2, 1);
  EXPECT_THAT(buffer.Codes(), ElementsAre(1, 10, 1, 11, 12));
}

TEST(SymbolString, InsertFillsTheLastByteButNeverOverruns) {
  SymbolBuffer buffer;
  while (buffer.symbols.Length() < SymbolString::kCapacity) buffer.symbols.Push(kA);
  buffer.symbols.Insert(0, 1);
  EXPECT_EQ(buffer.symbols.Length(), SymbolString::kBufferBytes);
  EXPECT_EQ(buffer.symbols.At(0), 1);
  EXPECT_EQ(buffer.symbols.At(SymbolString::kBufferBytes - 1), 10);

  // Full buffer: a further insertion is refused and nothing moves.
  buffer.symbols.Insert(0, 2);
  buffer.symbols.Insert(SymbolString::kBufferBytes, 2);
  EXPECT_EQ(buffer.symbols.Length(), SymbolString::kBufferBytes);
  EXPECT_EQ(buffer.symbols.At(0), 1);
  EXPECT_TRUE(buffer.GuardIntact());
  EXPECT_EQ(buffer.symbols.Push(kA), VELMORA2_TEXT_TOO_LONG);
}

TEST(SymbolString, PhraseStartFindsTheNearestPhraseMarkAtOrBefore) {
  SymbolBuffer buffer;
  Fill(buffer.symbols, {kA, kSlash, kI, kAccent, kU});  // ア / イ ' ウ
  EXPECT_EQ(buffer.symbols.PhraseStart(4), 2);
  EXPECT_EQ(buffer.symbols.PhraseStart(2), 2);
  EXPECT_EQ(buffer.symbols.PhraseStart(1), 2) << "the mark at pos itself counts";
  EXPECT_EQ(buffer.symbols.PhraseStart(0), 0);
  EXPECT_EQ(buffer.symbols.PhraseStart(5), -1);
  EXPECT_EQ(buffer.symbols.PhraseStart(-1), -1);
}

TEST(SymbolString, PhraseStartCountsOnlyMarksThreeToNine) {
  SymbolBuffer buffer;
  for (int mark = 1; mark <= 9; ++mark) {
    Fill(buffer.symbols, {10, mark, 11});
    // Mark 2 starts no phrase, although IsBoundaryMark counts it as a boundary, so the two ranges
    // are not interchangeable.
    const int expected = mark >= 3 ? 2 : 0;
    EXPECT_EQ(buffer.symbols.PhraseStart(2), expected) << "mark " << mark;
  }
}

}  // namespace
}  // namespace velmora2

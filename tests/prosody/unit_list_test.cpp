/*
 * Checks UnitList, which keeps one entry per pushed unit in a buffer supplied by the caller. Push
 * turns a pitch into the period 4096000 / pitch, rounded down, and packs it in 14 bits below two
 * flag bits that SetFlags changes later. The tests cover the edges of that packing, reads outside
 * the entries, a full list and reuse after Clear.
 */
#include "prosody/unit_list.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace velmora2 {
namespace {

class UnitListTest : public ::testing::Test {
 protected:
  void SetUp() override { units.Init(storage); }

  alignas(4) std::uint8_t storage[UnitList::kStorageBytes] = {};
  UnitList units;
};

struct PeriodCase {
  int pitch;
  int period;
};

TEST_F(UnitListTest, PushStoresPeriodOfPitchAndUnitIndexWithoutFlags) {
  // 4096000 / 251 is 16318, still below 16384, the first value that needs a fifteenth bit. A pitch
  // of -1 keeps its low 16 bits, 65535, and gives 62.
  const PeriodCase cases[] = {
      {640, 6400},          // 10 Hz, the lowest pitch target
      {64000, 64},          // 1000 Hz, the highest
      {6400, 640},          // 100 Hz
      {251, 16318},         // the lowest pitch whose period fits 14 bits
      {65536 + 640, 6400},  // only the low 16 bits of the pitch count
      {-1, 62},             // 65535
  };
  int index = 0;
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(c.pitch);
    ASSERT_EQ(units.Push(300 + index, c.pitch), index);
    const UnitListEntry* e = units.At(index);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(PeriodOf(*e), c.period);
    EXPECT_EQ(FlagsOf(*e), 0);
    EXPECT_EQ(UnitIndexOf(e), 300 + index);
    EXPECT_EQ(units.PeriodAt(index), c.period);
    ++index;
  }
  EXPECT_EQ(units.Count(), index);
}

TEST_F(UnitListTest, PitchesTooLowForFourteenBitsLeaveTheFlagsClear) {
  // Pitch 0 is read as 1; neither it nor 250 (period 16384) may spill into
  // the flag bits.
  units.Push(1, 0);
  units.Push(2, 1);
  units.Push(3, 250);
  EXPECT_EQ(FlagsOf(*units.At(0)), 0);
  EXPECT_EQ(FlagsOf(*units.At(2)), 0);
  EXPECT_EQ(units.PeriodAt(0), units.PeriodAt(1));
}

TEST_F(UnitListTest, AtIsNoneOutsideTheEntries) {
  EXPECT_EQ(units.At(0), nullptr);
  units.Push(7, 6400);
  EXPECT_NE(units.At(0), nullptr);
  EXPECT_EQ(units.At(1), nullptr);
  EXPECT_EQ(units.At(-1), nullptr);
  // Index 0 is also a valid unit, so a 0 from UnitIndexOf does not prove that the entry is absent;
  // a null from At does.
  EXPECT_EQ(UnitIndexOf(units.At(1)), 0);
  EXPECT_EQ(units.PeriodAt(1), 0);
}

TEST_F(UnitListTest, FullListRefusesThePushAndKeepsItsEntries) {
  // Each entry gets its own unit index and pitch, so an overwritten last entry would show. With
  // 1024 entries the last pitch is 1663 and its period 2463.
  for (int i = 0; i < UnitList::kCapacity; ++i) ASSERT_EQ(units.Push(i, 640 + i), i);
  EXPECT_EQ(units.Push(5000, 6400), -1);
  EXPECT_EQ(units.Count(), UnitList::kCapacity);
  EXPECT_EQ(UnitIndexOf(units.At(UnitList::kCapacity - 1)), UnitList::kCapacity - 1);
  EXPECT_EQ(units.PeriodAt(UnitList::kCapacity - 1), 4096000 / (640 + UnitList::kCapacity - 1));
}

TEST_F(UnitListTest, SetFlagsReplacesOnlyTheTwoFlagBits) {
  units.Push(4, 6400);
  units.Push(5, 640);
  units.SetFlags(0, 0x8000);
  EXPECT_EQ(FlagsOf(*units.At(0)), 0x8000);
  EXPECT_EQ(PeriodOf(*units.At(0)), 640);
  EXPECT_EQ(units.PeriodAt(0), 640);

  units.SetFlags(0, 0x4000);  // replaced, not added
  EXPECT_EQ(FlagsOf(*units.At(0)), 0x4000);

  // Only 0xC000 of the argument counts; the low 14 bits of the entry keep the period 640.
  units.SetFlags(0, 0xFFFF);  // period bits of the argument are ignored
  EXPECT_EQ(FlagsOf(*units.At(0)), 0xC000);
  EXPECT_EQ(PeriodOf(*units.At(0)), 640);
  EXPECT_EQ(UnitIndexOf(units.At(0)), 4);

  EXPECT_EQ(FlagsOf(*units.At(1)), 0);
  EXPECT_EQ(units.PeriodAt(1), 6400);
}

TEST_F(UnitListTest, ClearEmptiesTheList) {
  units.Push(1, 6400);
  units.Push(2, 6400);
  units.Clear();
  EXPECT_EQ(units.Count(), 0);
  EXPECT_EQ(units.At(0), nullptr);
  // The first push after Clear gets index 0 again and replaces the old unit 1.
  EXPECT_EQ(units.Push(3, 640), 0);
  EXPECT_EQ(UnitIndexOf(units.At(0)), 3);
}

}  // namespace
}  // namespace velmora2

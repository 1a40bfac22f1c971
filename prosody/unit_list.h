// UnitList: the synthesis units of one breath group, in playing order, each
// with the pitch period it is played at. It owns no memory; it is a view
// over the 4096-byte unit region of the call's work area.
#ifndef VELMORA2_PROSODY_UNIT_LIST_H
#define VELMORA2_PROSODY_UNIT_LIST_H

#include <cstdint>

namespace velmora2 {

// One unit to play. periodAndFlags: bits 0 to 13 hold the pitch period in
// 1/8 sample at 8000 Hz, bits 14 and 15 the flags (0x8000 = final
// lengthening). unitIndex indexes the voice's unit table.
struct UnitListEntry {
  std::uint16_t periodAndFlags;
  std::uint16_t unitIndex;
};

static_assert(sizeof(UnitListEntry) == 4, "a unit list entry is 4 bytes");
static_assert(alignof(UnitListEntry) <= 4, "the unit region is only 4-byte aligned");

class UnitList {
 public:
  static constexpr int kCapacity = 1024;
  static constexpr int kStorageBytes = 4096;
  static constexpr int kPeriodMask = 0x3FFF;
  static constexpr int kFlagMask = 0xC000;
  static constexpr int kFinalLengthening = 0x8000;

  // Lays the list over `storage` (kStorageBytes bytes, 4-byte aligned),
  // empty. The bytes are not cleared.
  void Init(std::uint8_t* storage);
  void Clear();
  // Appends a unit played at `pitch` (1/64 Hz, taken as unsigned 16-bit):
  // period = 4096000 / pitch, flags 0. Returns the new entry's index, or -1
  // when the list is full. A pitch of 0 is taken as 1 so that nothing is
  // divided by zero; a period that does not fit 14 bits keeps its low 14
  // bits, so that the flags stay 0.
  int Push(int unitIndex, int pitch);
  int Count() const { return count_; }
  // Entry i, or nullptr when i is outside [0, Count()).
  const UnitListEntry* At(int i) const;
  // The period of entry i without its flags; 0 outside [0, Count()).
  int PeriodAt(int i) const;
  // Replaces the two flag bits of entry i by those of `flags`, keeping the
  // period. Nothing happens outside [0, Count()).
  void SetFlags(int i, int flags);

 private:
  UnitListEntry* Entry(int i) const;

  std::uint8_t* storage_ = nullptr;
  int count_ = 0;
};

int PeriodOf(const UnitListEntry& e);
int FlagsOf(const UnitListEntry& e);
// The entry's unit index; 0 when there is no entry.
int UnitIndexOf(const UnitListEntry* e);

}  // namespace velmora2

#endif

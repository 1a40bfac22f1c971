// UnitList: the synthesis units of one breath group, in playing order.
#include "prosody/unit_list.h"

#include <new>

namespace velmora2 {

namespace {

// A pitch p in 1/64 Hz lasts 8000 * 64 / p samples at 8000 Hz, that is
// 8 * 8000 * 64 / p eighths of a sample.
constexpr std::uint32_t kPeriodTimesPitch = 4096000;

}  // namespace

void UnitList::Init(std::uint8_t* storage) {
  storage_ = storage;
  count_ = 0;
}

// The bytes stay, but later pushes overwrite them from entry 0, so pointers obtained from At must
// not be kept across this call.
void UnitList::Clear() { count_ = 0; }

UnitListEntry* UnitList::Entry(int i) const {
  // The storage is declared as bytes; launder gives a valid pointer to the entry that Push
  // constructed there. Callers check the index.
  return std::launder(reinterpret_cast<UnitListEntry*>(storage_ + sizeof(UnitListEntry) * i));
}

int UnitList::Push(int unitIndex, int pitch) {
  if (count_ >= kCapacity) return -1;
  std::uint32_t divisor = static_cast<std::uint16_t>(pitch);
  if (divisor == 0) divisor = 1;
  // A pitch of 12800 (200 Hz) gives 320 eighths, or 40 samples. Pitches from 251 up fit 14 bits;
  // 250 gives 16384, which the mask turns into 0.
  const std::uint32_t period = (kPeriodTimesPitch / divisor) & kPeriodMask;
  new (storage_ + sizeof(UnitListEntry) * count_)
      UnitListEntry{static_cast<std::uint16_t>(period), static_cast<std::uint16_t>(unitIndex)};
  return count_++;
}

const UnitListEntry* UnitList::At(int i) const {
  if (i < 0 || i >= count_) return nullptr;
  return Entry(i);
}

int UnitList::PeriodAt(int i) const {
  const UnitListEntry* e = At(i);
  return e == nullptr ? 0 : PeriodOf(*e);
}

void UnitList::SetFlags(int i, int flags) {
  if (i < 0 || i >= count_) return;
  UnitListEntry* e = Entry(i);
  // Masking both sides keeps stray bits in `flags` from altering the period.
  e->periodAndFlags = static_cast<std::uint16_t>((e->periodAndFlags & kPeriodMask) | (flags & kFlagMask));
}

int PeriodOf(const UnitListEntry& e) { return e.periodAndFlags & UnitList::kPeriodMask; }

// The bits stay in place, so the result compares directly with kFinalLengthening.
int FlagsOf(const UnitListEntry& e) { return e.periodAndFlags & UnitList::kFlagMask; }

int UnitIndexOf(const UnitListEntry* e) { return e == nullptr ? 0 : e->unitIndex; }

}  // namespace velmora2

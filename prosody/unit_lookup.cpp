// The unit lookup: which unit of the voice plays a mora.
#include "prosody/unit_lookup.h"

#include "data/palatal_folding_table.h"
#include "voice/voice_format.h"
#include "text/symbol_table.h"

namespace velmora2 {

namespace {

namespace vf = voice_format;

constexpr int kNoClass = 0;
// Vowel class of the moraic nasal, and the range of its assimilated forms.
constexpr int kNasalClass = 6;
constexpr int kFirstAssimilatedClass = 7;
constexpr int kLastAssimilatedClass = 9;

bool IsAssimilatedNasalClass(int vowelClass) {
  return vowelClass >= kFirstAssimilatedClass && vowelClass <= kLastAssimilatedClass;
}

// An assimilated nasal's class counts as the moraic nasal's.
int PlainNasalClass(int vowelClass) { return IsAssimilatedNasalClass(vowelClass) ? kNasalClass : vowelClass; }

int PlainConsonantClass(int consonantClass) {
  for (const PalatalFold& fold : kPalatalFoldingTable) {
    if (fold.palatalClass == consonantClass) return fold.plainClass;
  }
  return consonantClass;
}

// The first unit in [begin, end) of the unit table with `key`, or -1.
int SearchUnits(const VoiceData& voice, int begin, int end, UnitKey key) {
  // The index counts from the start of the table, not from begin, so a transition hit needs no
  // adjustment.
  for (int index = begin; index < end; ++index) {
    const std::uint8_t* entry = voice.UnitTable() + vf::kUnitEntrySize * index;
    if (entry[vf::kUnitFirstKeyOffset] == key.first && entry[vf::kUnitSecondKeyOffset] == key.second) {
      return index;
    }
  }
  return -1;
}

}  // namespace

UnitKey SteadyKey(int previous, int code) {
  if (!IsOnsetless(code)) return UnitKey{ConsonantClass(code), VowelClass(code)};
  // Without this test a devoiced mora would put its own class, 12 or 13, first in the key.
  if (IsBoundaryMark(previous) || IsDevoicedMora(previous)) return UnitKey{kNoClass, VowelClass(code)};
  const int previousClass = VowelClass(previous);
  // Classes 8 then 7 give (6, 6), but a plain nasal 6 then 7 falls through to (6, 7).
  if (IsAssimilatedNasalClass(previousClass)) return UnitKey{kNasalClass, PlainNasalClass(VowelClass(code))};
  return UnitKey{previousClass, VowelClass(code)};
}

int FindSteadyUnit(const VoiceData& voice, UnitKey key) {
  // Only keys starting with 0 are folded: (0, 8) becomes (0, 6), while (1, 8) is searched
  // unchanged.
  if (key.first == kNoClass) key.second = PlainNasalClass(key.second);
  const int index = SearchUnits(voice, 0, voice.SteadyCount(), key);
  return index < 0 ? 0 : index;
}

UnitKey TransitionKey(int previous, int code) {
  const int first = PlainNasalClass(VowelClass(previous));
  if (!IsOnsetless(code)) return UnitKey{first, ConsonantClass(code)};
  // An onsetless mora gets (1, 1) after class 1, (12, 0) after devoiced class 12 and (0, 0) after
  // a mark.
  return UnitKey{first, IsDevoicedMora(previous) ? kNoClass : first};
}

int FindTransitionUnit(const VoiceData& voice, UnitKey key) {
  key.first = PlainNasalClass(key.first);
  key.second = PlainConsonantClass(key.second);
  const int steady = voice.SteadyCount();
  const int index = SearchUnits(voice, steady, steady + voice.TransitionCount(), key);
  return index < 0 ? steady : index;
}

}  // namespace velmora2

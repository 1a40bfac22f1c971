/*
 * Builds a small voice image in memory from chosen prosody values and unit keys, loads it, and
 * keeps the bytes and the loaded voice together. The constructor hands both structs to
 * BuildVoiceImage, which writes the prosody fields and contour records, turns the keys into
 * one-row units and returns the bytes that LoadVoice then reads. ListedContourRecords and
 * DefaultFixtureUnits supply the defaults, so a test states just what it changes.
 */
#include "tests/prosody/fixture_voice.h"

#include "voice/voice_format.h"
#include "tests/support/voice_builder.h"

namespace velmora2 {
namespace testing {

namespace {

namespace vf = voice_format;

constexpr int kUnitDuration = 200;

// A unit of the given key with one voiced row: voicing off at its end.
BuilderUnit FixtureUnit(UnitKey key) {
  BuilderUnit unit;
  unit.firstKey = key.first;
  unit.secondKey = key.second;
  unit.duration = kUnitDuration;
  unit.voiced = {{kUnitDuration, 0, 0, vf::kPathOff}};
  return unit;
}

}  // namespace

std::vector<ContourRecordValues> ListedContourRecords() {
  return {
      {0, 0, {40, 81, 70}},
      {5, 0, {100, 75, 28}},
      {20, 0, {40, 81, 86}},
      {40, 0, {40, 81, 60}},
      {4, 5, {40, 76, 84, 86, 82, 74, 54}},
      {9, 4, {100, 88, 51, 38, 26, 20, 18}},
      {13, 5, {40, 100, 90, 57, 22, 3, 1}},
      {60, 0, {40, 70}},
      {65, 0, {100, 40}},
      {79, 4, {40, 65, 81, 84, 68, 6}},
      {80, 0, {40, 70}},
  };
}

FixtureUnits DefaultFixtureUnits() {
  return {
      {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {6, 6}, {1, 1}, {2, 1}, {25, 1}, {26, 1}},
      {{255, 255}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 25}, {1, 1}, {1, 25}, {2, 25}, {12, 0}, {12, 25}, {6, 0}},
  };
}

std::vector<std::uint8_t> BuildVoiceImage(const FixtureProsody& prosody, const FixtureUnits& units) {
  VoiceBuilder builder;
  builder.SetProsodyS8(vf::kGainOffset, prosody.gain);
  builder.SetProsodyS8(vf::kScaledBaseOffset, prosody.scaledBase);
  builder.SetProsodyS16(vf::kBaseOffset, prosody.base);
  builder.SetProsodyS16(vf::kDeclinationOffset, prosody.declination);
  builder.SetProsodyS16(vf::kQuestionRiseOffset, prosody.questionRise);
  for (const ContourRecordValues& r : prosody.contour) {
    // Records are addressed by number and written in list order, so one appended for a number
    // already listed overwrites it value by value: R4 given again with four values keeps 82 74 54
    // at positions 4 to 6.
    const int at = vf::kContourOffset + vf::kContourRecordSize * r.record;
    builder.SetProsodyS8(at, r.stretch);
    for (std::size_t i = 0; i < r.values.size(); ++i) builder.SetProsodyS8(at + 1 + static_cast<int>(i), r.values[i]);
  }
  // The start levels come after the contour table, as in every image.
  for (int t = 0; t < vf::kStartLevelCount; ++t) {
    builder.SetProsodyS16(vf::kStartLevelBase + 2 * (vf::kFirstStartLevelType + t),
                          prosody.startLevels[static_cast<std::size_t>(t)]);
  }
  // Clearing first leaves just the given keys in the table, in their given order.
  builder.Steady().clear();
  for (UnitKey key : units.steady) builder.Steady().push_back(FixtureUnit(key));
  builder.Transition().clear();
  for (UnitKey key : units.transition) builder.Transition().push_back(FixtureUnit(key));
  return builder.Build();
}

// Members are initialised in declaration order, so LoadVoice runs last, once the bytes are
// complete and voice_ is constructed.
FixtureVoice::FixtureVoice(const FixtureProsody& prosody, const FixtureUnits& units)
    : image_(BuildVoiceImage(prosody, units)), status_(voice_.LoadVoice(image_.data(), true)) {}

// The offset is computed straight from index, which must lie inside the loaded table.
UnitKey FixtureVoice::KeyOf(int index) const {
  const std::uint8_t* entry = voice_.UnitTable() + vf::kUnitEntrySize * index;
  return UnitKey{entry[vf::kUnitFirstKeyOffset], entry[vf::kUnitSecondKeyOffset]};
}

}  // namespace testing
}  // namespace velmora2

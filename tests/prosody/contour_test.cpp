// ContourPoint, ContourValue and MoraPitch against the fixture voice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prosody/contour_point.h"
#include "prosody/mora_pitch.h"
#include "tests/prosody/fixture_pitch.h"
#include "tests/prosody/fixture_voice.h"
#include "tests/prosody/group_records.h"
#include "tests/support/symbol_codes.h"

namespace velmora2 {
namespace {

using testing::ContourRecordValues;
using testing::FixtureProsody;
using testing::FixtureTarget;
using testing::FixtureVoice;
using testing::GroupRecords;
using namespace testing::codes;

// Scaled contour value of v at `level` with gain 107 and scaled base 28.
int Scaled(int v, int level) { return (v * 107 + 28 * 64) * level / 1024; }

FixtureProsody WithRecords(const std::vector<ContourRecordValues>& extra) {
  FixtureProsody p;
  p.contour.insert(p.contour.end(), extra.begin(), extra.end());
  return p;
}

TEST(MoraPitchTest, WorkedNumbersForContourValuesAndLevels) {
  // Record 4, the unaccented six-mora pattern, holds the four values.
  const FixtureVoice voice(WithRecords({{4, 5, {0, 40, 70, 100}}}));
  ASSERT_EQ(voice.LoadStatus(), 0);
  GroupRecords group;
  ASSERT_EQ(group.Build({kA, kA, kA, kA, kA, kA, kSlash}), 0);
  PhraseRecord r = group.Record(0);
  struct Case {
    int level;
    int pitches[4];
  };
  const Case cases[] = {
      {1024, {13888, 18168, 21378, 24588}},
      {682, {13289, 16140, 18277, 20415}},
      {560, {13076, 15416, 17172, 18927}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    r.SetLevel(c.level);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MoraPitch(voice.Prosody(), i, r, PhraseRecord()), c.pitches[i]) << i;
  }
}

// The contour value is taken as a signed 16-bit number before the base is
// added; the sum is clamped to 640 to 64000.
TEST(MoraPitchTest, TargetsAreClampedAndTheContourValueIsSixteenBits) {
  struct Case {
    const char* name;
    int base;
    int v;
    int level;
    int pitch;
  };
  const Case cases[] = {
      {"just above the bottom", 20, 0, 1024, 1280},  // 1792 - 8 * 64
      {"below the bottom", 5, 0, 1024, 640},         // 1792 - 23 * 64 = 320
      {"below zero", -200, 100, 1024, 640},          // 12492 - 228 * 64
      {"just below the top", 990, 0, 1024, 63360},   // 1792 + 962 * 64
      {"above the top", 1000, 100, 1024, 64000},     // 12492 + 972 * 64
      // 12492 * 4 = 49968 is -15568 in 16 bits: 12096 - 15568 < 640.
      {"contour value beyond 16 bits", 217, 100, 4096, 640},
      // A level field of 40000 times 1792 is 70000, 4464 in 16 bits.
      {"large level", 217, 0, 40000, 16560},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureProsody p = WithRecords({{4, 5, {c.v}}});
    p.base = c.base;
    const FixtureVoice voice(p);
    ASSERT_EQ(voice.LoadStatus(), 0);
    GroupRecords group;
    ASSERT_EQ(group.Build({kA, kA, kA, kA, kA, kA, kSlash}), 0);
    PhraseRecord r = group.Record(0);
    r.SetLevel(c.level);
    EXPECT_EQ(MoraPitch(voice.Prosody(), 0, r, PhraseRecord()), c.pitch);
  }
}

// The next phrase's accent picks the ending class of a non-final phrase.
TEST(MoraPitchTest, NextAccentSelectsTheEndingClass) {
  const FixtureVoice voice;
  struct Case {
    std::vector<int> next;  // the phrase after "アメ/"; empty for none
    int v;                  // value at position 2, after the phrase's end
  };
  const Case cases[] = {
      {{}, 70},                          // R0
      {{kA, kA}, 70},                    // R0
      {{kA, kAccent, kA}, 86},           // R20
      {{kA, kA, kAccent}, 60},           // R40
      {{kA, kA, kA, kAccent, kA}, 60},   // accent 3 counts as 2: R40
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    std::vector<int> symbols = {kA, kMe, kSlash};
    symbols.insert(symbols.end(), c.next.begin(), c.next.end());
    GroupRecords group;
    ASSERT_EQ(group.Build(symbols), 0);
    EXPECT_EQ(MoraPitch(voice.Prosody(), 2, group.Record(0), group.Record(1)), FixtureTarget(c.v, 1024));
  }
}

struct PointCase {
  const char* name;
  bool final;
  int row;
  int m;
  std::vector<int> values;  // positions 0 on
};

TEST(ContourPointTest, ReadsPatternsAndStretchesSixMoraOnes) {
  // Record 16 (six morae, accent 3) with a stretch point beyond the
  // record: it is limited to 7.
  const FixtureVoice voice(WithRecords({{16, 200, {1, 2, 3, 4, 5, 6, 7, 10, 50}}}));
  const PointCase cases[] = {
      {"six morae, accent 2", false, 13, 6, {40, 100, 90, 57, 22, 3, 1}},
      // Stretched at s = 5: position 6 halfway from v[5] to v[6].
      {"seven morae, accent 2", false, 13, 7, {40, 100, 90, 57, 22, 3, 2, 1}},
      // Two positions added: 74 + (54 - 74) * 1 / 3 and * 2 / 3, truncated
      // towards zero.
      {"eight morae, unaccented", false, 4, 8, {40, 76, 84, 86, 82, 74, 68, 61, 54}},
      {"seven morae, accent 1", false, 9, 7, {100, 88, 51, 38, 26, 23, 20, 18}},
      {"nine morae, accent 1", false, 9, 9, {100, 88, 51, 38, 26, 25, 23, 22, 20, 18}},
      {"seven morae, final record", true, 19, 7, {40, 65, 81, 84, 68, 37, 6}},
      {"stretch point limited to 7", false, 16, 9, {1, 2, 3, 4, 5, 6, 7, 10, 20, 30}},
      {"no row", false, -1, 3, {0, 0, 0, 0}},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < static_cast<int>(c.values.size()); ++i) {
      EXPECT_EQ(ContourPoint(voice.Prosody(), c.final, c.row, i, c.m), c.values[i]) << "position " << i;
    }
  }
}

struct ValueCase {
  const char* name;
  PhraseShape shape;
  int nextAccent;
  std::vector<int> values;  // contour values expected at positions 0 on
};

TEST(ContourValueTest, PatternsOfShortLongAndLastAccentedPhrases) {
  const FixtureVoice voice(WithRecords({
      {1, 0, {31, 42, 53, 64}},      // three morae, unaccented
      {22, 0, {41, 52, 63, 74, 85}}, // four morae, unaccented, next accent 1
      {6, 0, {91, 82, 73, 64}},      // three morae, accent 1
      {86, 0, {95, 45, 35}},         // final: three morae, accent 1, "."
  }));
  const ValueCase cases[] = {
      // One mora: v[0] of the two-mora non-final pattern at every position,
      // whatever the ending.
      {"one mora", {1, 0, 4, 1024}, 0, {40, 40}},
      {"one mora before an accented phrase", {1, 0, 4, 1024}, 2, {40, 40}},
      {"one mora ending the group", {1, 0, 9, 1024}, 0, {40}},
      {"one accented mora", {1, 1, 8, 1024}, 0, {100}},
      {"one accented mora before a phrase", {1, 1, 3, 1024}, 1, {100, 100}},
      {"no mora", {0, 0, 4, 1024}, 0, {40}},
      // An accent on the last mora is none.
      {"two morae, accent on the last", {2, 2, 4, 1024}, 0, {40, 81, 70}},
      {"two morae ending with \".\", accent on the last", {2, 2, 8, 682}, 0, {40, 70}},
      {"three morae, accent on the last", {3, 3, 4, 1024}, 0, {31, 42, 53, 64}},
      {"two morae, accent 1", {2, 1, 4, 1024}, 0, {100, 75, 28}},
      {"level scales", {2, 0, 4, 560}, 0, {40, 81, 70}},
      // Seven morae with accent 2 stretch the six-mora pattern.
      {"seven morae, accent 2", {7, 2, 4, 1024}, 0, {40, 100, 90, 57, 22, 3, 2, 1}},
      // Accent 5: four unaccented morae before a phrase accented on its
      // first mora (the nucleus takes its position 4), then that phrase of
      // three morae from its position 1.
      {"seven morae, accent 5", {7, 5, 4, 1024}, 0, {41, 52, 63, 74, 85, 82, 73, 64}},
      {"seven morae, accent 5, ending the group", {7, 5, 8, 682}, 0, {41, 52, 63, 74, 85, 45, 35}},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < static_cast<int>(c.values.size()); ++i) {
      EXPECT_EQ(ContourValue(voice.Prosody(), i, c.shape, c.nextAccent), Scaled(c.values[i], c.shape.level))
          << "position " << i;
    }
  }
}

}  // namespace
}  // namespace velmora2

// AssignPitch: phrase levels and the targets of whole breath groups.
#include "prosody/pitch_contour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/prosody/fixture_pitch.h"
#include "tests/prosody/fixture_voice.h"
#include "tests/prosody/group_records.h"
#include "tests/support/symbol_codes.h"

namespace velmora2 {
namespace {

using testing::FixtureProsody;
using testing::FixtureTarget;
using testing::FixtureVoice;
using testing::GroupRecords;
using namespace testing::codes;

struct LevelCase {
  const char* name;
  std::vector<int> symbols;
  int previousEnding;
  std::vector<int> levels;
};

TEST(AssignPitchTest, PhraseLevels) {
  const FixtureVoice voice;
  ASSERT_EQ(voice.LoadStatus(), 0);
  const LevelCase cases[] = {
      // Declination 768 / 1024 down to the floor 560.
      {"declination from 1024", {kA, kSlash, kA, kSlash, kA, kSlash, kA, kSlash, kA, kStop}, kStop,
       {1024, 768, 576, 560, 560}},
      {"declination from 857", {kA, kSlash, kA, kSlash, kA, kStop}, kComma, {857, 642, 560}},
      {"\"+\" keeps the level", {kA, kJoin, kA, kSlash, kA, kJoin, kA, kStop}, kStop, {1024, 1024, 768, 768}},
      {"\";\" restores its level", {kA, kSlash, kA, kSlash, kA, kSemicolon, kA, kStop}, kStop,
       {1024, 768, 576, 1024}},
      // "/" keeps the level only from an unaccented phrase to one accented
      // on its first mora.
      {"unaccented, \"/\", accent 1", {kA, kMe, kSlash, kA, kAccent, kMe, kStop}, kStop, {1024, 1024}},
      {"accent 1, \"/\", accent 1", {kA, kAccent, kMe, kSlash, kA, kAccent, kMe, kStop}, kStop, {1024, 768}},
      {"unaccented, \"/\", accent 2", {kA, kMe, kSlash, kA, kMe, kAccent, kStop}, kStop, {1024, 768}},
      {"unaccented, \";\", accent 1", {kA, kMe, kSemicolon, kA, kAccent, kMe, kStop}, kStop, {1024, 1024}},
      // Start levels by the previous ending (2 to 9: 0, 560, 682, 1024, 857,
      // 909, 1024, 1024) ...
      {"after \"&\"", {kA, kSlash, kA, kStop}, 2, {0, 560}},
      {"after \"+\"", {kA, kSlash, kA, kStop}, kJoin, {560, 560}},
      {"after \"/\"", {kA, kMe, kStop}, kSlash, {682}},
      {"after the end of a string", {kA, kMe, kStop}, kSemicolon, {1024}},
      {"after \"、\"", {kA, kSlash, kA, kStop}, kTouten, {909, 681}},
      // ... but a single phrase after a pause mark takes the single "." or
      // "," level; "?" has none of its own.
      {"single \".\" after \".\"", {kA, kMe, kStop}, kStop, {682}},
      {"single \".\" after \"?\"", {kA, kMe, kStop}, kQuestion, {682}},
      {"single \"、\" after \".\"", {kA, kMe, kTouten}, kStop, {857}},
      {"single \",\" after \"、\"", {kA, kMe, kComma}, kTouten, {857}},
      {"single \"?\" after \".\"", {kA, kMe, kQuestion}, kStop, {1024}},
      {"single \".\" after \";\"", {kA, kMe, kStop}, kSemicolon, {1024}},
      {"never closed after \".\"", {kA, kMe}, kStop, {682}},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    GroupRecords group;
    ASSERT_EQ(group.Build(c.symbols), 0);
    ASSERT_EQ(AssignPitch(voice.Prosody(), group.list, c.previousEnding), 0);
    EXPECT_EQ(group.Levels(), c.levels);
  }
}

TEST(AssignPitchTest, SemicolonLevelIsNotRaisedToTheFloor) {
  FixtureProsody p;
  p.startLevels[5 - 2] = 300;  // the ";" level
  const FixtureVoice voice(p);
  GroupRecords group;
  ASSERT_EQ(group.Build({kA, kSemicolon, kA, kSlash, kA, kStop}), 0);
  ASSERT_EQ(AssignPitch(voice.Prosody(), group.list, kStop), 0);
  EXPECT_EQ(group.Levels(), (std::vector<int>{1024, 300, 560}));
}

struct TargetCase {
  const char* name;
  std::vector<int> symbols;
  std::vector<int> pitches;
};

TEST(AssignPitchTest, TargetsOfGroups) {
  // Final records for a phrase accented on its first mora: two morae
  // (R85) and three (R86), with the values of the final unaccented ones.
  FixtureProsody p;
  p.contour.push_back({85, 0, {100, 40}});
  p.contour.push_back({86, 0, {100, 55, 30}});
  const FixtureVoice voice(p);
  const auto T = FixtureTarget;
  const TargetCase cases[] = {
      // Level 682 and record 80.
      {"アメ。", {kA, kMe, kStop}, {16140, 18277}},
      {"アメ without a mark", {kA, kMe}, {16140, 18277}},
      {"アメ' (accent on the last mora)", {kA, kMe, kAccent, kStop}, {16140, 18277}},
      // The first mora after "/" takes R0's value after the end of the
      // first phrase, at that phrase's level; the second is R80's at 768.
      {"アメ/アメ。", {kA, kMe, kSlash, kA, kMe, kStop}, {T(40, 1024), T(81, 1024), T(70, 1024), T(70, 768)}},
      // Not when the following phrase has two morae and accent 1 (R20 for
      // the first phrase, R85 for the second, no declination).
      {"アメ/ア'メ。", {kA, kMe, kSlash, kA, kAccent, kMe, kStop},
       {T(40, 1024), T(81, 1024), T(100, 1024), T(40, 1024)}},
      {"アメ/ア'メア。", {kA, kMe, kSlash, kA, kAccent, kMe, kA, kStop},
       {T(40, 1024), T(81, 1024), T(86, 1024), T(55, 1024), T(30, 1024)}},
      // Nor when a phrase accented on its first mora follows ";".
      {"アメ;ア'メア。", {kA, kMe, kSemicolon, kA, kAccent, kMe, kA, kStop},
       {T(40, 1024), T(81, 1024), T(100, 1024), T(55, 1024), T(30, 1024)}},
      {"アメ;アメ。", {kA, kMe, kSemicolon, kA, kMe, kStop}, {T(40, 1024), T(81, 1024), T(70, 1024), T(70, 1024)}},
      // One mora: v[0] of the two-mora pattern, also for the position
      // after it.
      {"ア/アメ。", {kA, kSlash, kA, kMe, kStop}, {T(40, 1024), T(40, 1024), T(70, 768)}},
      {"ア'/アメ。", {kA, kAccent, kSlash, kA, kMe, kStop}, {T(100, 1024), T(100, 1024), T(70, 768)}},
      {"ア?", {kA, kQuestion}, {T(40, 1024)}},
      {"ア'。", {kA, kAccent, kStop}, {T(100, 682)}},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.name);
    GroupRecords group;
    ASSERT_EQ(group.Build(c.symbols), 0);
    ASSERT_EQ(AssignPitch(voice.Prosody(), group.list, kStop), 0);
    EXPECT_EQ(group.Pitches(), c.pitches);
  }
}

TEST(AssignPitchTest, EmptyGroupIsLeftAsItIs) {
  const FixtureVoice voice;
  GroupRecords group;
  ASSERT_EQ(group.Build({kStop}), 0);
  std::fill(group.store.begin(), group.store.end(), 0x5A);
  ASSERT_EQ(AssignPitch(voice.Prosody(), group.list, kStop), 0);
  EXPECT_EQ(group.list.Used(), 0);
  EXPECT_EQ(std::count(group.store.begin(), group.store.end(), 0x5A), PhraseRecordList::kStoreBytes);
}

}  // namespace
}  // namespace velmora2

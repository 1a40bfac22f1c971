// SmoothJoinedPhrases, run by AssignPitch after the targets are set.
#include "prosody/joined_phrases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prosody/pitch_contour.h"
#include "tests/prosody/fixture_pitch.h"
#include "tests/prosody/fixture_voice.h"
#include "tests/prosody/group_records.h"
#include "tests/support/symbol_codes.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using testing::FixtureProsody;
using testing::FixtureTarget;
using testing::FixtureVoice;
using testing::GroupRecords;
using testing::Mean;
using namespace testing::codes;

// Patterns the merged records use, with values of these tests: R1 three
// morae, R2 four, R3 five, all unaccented and followed by an unaccented
// phrase; R22 four unaccented morae before a phrase accented on its first
// mora; R82 four morae ending with "."; R85 two morae accented on the first,
// ending with ".".
FixtureProsody JoinProsody() {
  FixtureProsody p;
  p.contour.push_back({22, 0, {14, 16, 18, 20, 90}});
  p.contour.push_back({85, 0, {100, 40}});
  p.contour.push_back({1, 0, {31, 42, 53, 64}});
  p.contour.push_back({2, 0, {11, 22, 33, 44, 55}});
  p.contour.push_back({3, 0, {20, 25, 30, 35, 45, 55}});
  p.contour.push_back({82, 0, {12, 24, 36, 48}});
  return p;
}

struct JoinCase {
  const char* name;
  std::vector<int> symbols;
  std::vector<int> pitches;
};

TEST(SmoothJoinedPhrasesTest, BlendsJoinedPhrasesWithTheirMergedContour) {
  const FixtureVoice voice(JoinProsody());
  ASSERT_EQ(voice.LoadStatus(), 0);
  const auto T = [](int v) { return FixtureTarget(v, 1024); };
  const JoinCase cases[] = {
      // A (3 morae) + B / C. Before smoothing: A from R1, B's first mora
      // carried from R1, B's second from R0, C's first carried from R0, C's
      // second from R80 at 768. M = A + B (five morae, R3) keeps A's first
      // two targets; A's third mora, B's two and C's first are blended with
      // M's positions 2, 3, 4 and 5.
      {"アメア+アメ/アメ。", {kA, kMe, kA, kJoin, kA, kMe, kSlash, kA, kMe, kStop},
       {T(31), T(42), Mean(T(53), T(30)), Mean(T(64), T(35)), Mean(T(81), T(45)), Mean(T(70), T(55)),
        FixtureTarget(70, 768)}},
      // A of one mora: M (R1) takes A's only target and pitches its
      // morae 1 and 2 itself; B pairs with M from A's count on.
      {"ア+アメ/アメ。", {kA, kJoin, kA, kMe, kSlash, kA, kMe, kStop},
       {T(40), Mean(T(40), T(42)), Mean(T(81), T(53)), Mean(T(70), T(64)), FixtureTarget(70, 768)}},
      // A without morae: M is B's morae alone (R0), the same targets again.
      {"'+アメ/アメ。", {kAccent, kJoin, kA, kMe, kSlash, kA, kMe, kStop},
       {T(40), T(81), T(70), FixtureTarget(70, 768)}},
      // F with two morae and accent 1 keeps its first target; B is blended
      // with M from R22.
      {"アメ+アメ/ア'メ。", {kA, kMe, kJoin, kA, kMe, kSlash, kA, kAccent, kMe, kStop},
       {T(40), T(81), Mean(T(70), T(18)), Mean(T(81), T(20)), T(100), T(40)}},
      // A chain: A with B (M from R2, before C), then the blended B with C
      // (M from R82, ending the group, so nothing after it).
      {"アメ+アメ+アメ。", {kA, kMe, kJoin, kA, kMe, kJoin, kA, kMe, kStop},
       {T(40), T(81), Mean(T(70), T(33)), Mean(T(81), T(44)), Mean(Mean(T(70), T(55)), T(36)),
        Mean(T(70), T(48))}},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    GroupRecords group;
    ASSERT_EQ(group.Build(c.symbols), 0);
    const int recordCount = group.RecordCount();
    const int used = group.list.Used();
    ASSERT_EQ(AssignPitch(voice.Prosody(), group.list, kStop), 0);
    EXPECT_EQ(group.Pitches(), c.pitches);
    // The merged records are gone again.
    EXPECT_EQ(group.list.Used(), used);
    EXPECT_EQ(group.RecordCount(), recordCount);
  }
}

TEST(SmoothJoinedPhrasesTest, KeepsTheHeadersOfAShortFirstPhraseAndItsNeighbour) {
  const FixtureVoice voice(JoinProsody());
  GroupRecords group;
  ASSERT_EQ(group.Build({kA, kAccent, kJoin, kA, kMe, kStop}), 0);
  ASSERT_EQ(AssignPitch(voice.Prosody(), group.list, kStop), 0);
  const PhraseRecord a = group.Record(0);
  const PhraseRecord b = group.Record(1);
  EXPECT_EQ(a.Count(), 1);
  EXPECT_EQ(a.Accent(), 1);
  EXPECT_EQ(a.EndingType(), kJoin);
  EXPECT_EQ(b.Bytes()[0], PhraseRecord::kTag);
  EXPECT_EQ(b.Count(), 2);
  EXPECT_EQ(b.Accent(), 0);
  EXPECT_EQ(b.EndingType(), kStop);
}

// A "+" join whose merged record does not fit fails with 202: when the
// store lacks its bytes, or when it would hold more than the 255 morae of a
// record.
TEST(SmoothJoinedPhrasesTest, NoRoomForTheMergedRecordIs202) {
  const FixtureVoice voice(JoinProsody());
  struct Case {
    int first;    // morae before "+"
    int second;   // morae after it
    int fillers;  // phrases of 255 morae after "/"
    int status;
  };
  const Case cases[] = {
      // 812 bytes for A and B and 1026 for each filler; M needs 806.
      {100, 100, 25, VELMORA2_NO_ROOM_TO_JOIN},  // 162 bytes left
      {100, 100, 24, VELMORA2_OK},               // 1188 bytes left
      {200, 56, 0, VELMORA2_NO_ROOM_TO_JOIN},
      {200, 55, 0, VELMORA2_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.second) + ", fillers " +
                 std::to_string(c.fillers));
    std::vector<int> symbols(c.first, kKa);
    symbols.push_back(kJoin);
    symbols.insert(symbols.end(), c.second, kA);
    for (int i = 0; i < c.fillers; ++i) {
      symbols.push_back(kSlash);
      symbols.insert(symbols.end(), 255, kKa);
    }
    symbols.push_back(kStop);
    GroupRecords group;
    ASSERT_EQ(group.Build(symbols), 0);
    const int used = group.list.Used();
    EXPECT_EQ(AssignPitch(voice.Prosody(), group.list, kStop), c.status);
    EXPECT_EQ(SmoothJoinedPhrases(voice.Prosody(), group.list), c.status);
    EXPECT_EQ(group.list.Used(), used);
  }
}

}  // namespace
}  // namespace velmora2

// The unit lookup and the unit sequence of breath groups.
#include "prosody/unit_sequence.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "prosody/pitch_contour.h"
#include "prosody/unit_list.h"
#include "prosody/unit_lookup.h"
#include "tests/prosody/fixture_voice.h"
#include "tests/prosody/group_records.h"
#include "tests/support/symbol_codes.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using testing::FixtureProsody;
using testing::FixtureUnits;
using testing::FixtureVoice;
using testing::GroupRecords;
using namespace testing::codes;

std::string Show(UnitKey key) { return "(" + std::to_string(key.first) + ", " + std::to_string(key.second) + ")"; }

struct KeyCase {
  const char* name;
  int previous;
  int code;
  UnitKey steady;  // not looked up for a closing mark
  UnitKey transition;
};

TEST(UnitKeyTest, SteadyAndTransitionKeys) {
  const KeyCase cases[] = {
      {"ア after silence", kStop, kA, {0, 1}, {0, 0}},
      {"カ after silence", kStop, kKa, {25, 1}, {0, 25}},
      {"ア after カ", kKa, kA, {1, 1}, {1, 1}},
      {"カ after ア", kA, kKa, {25, 1}, {1, 25}},
      {"キャ after ア", kA, kKya, {26, 1}, {1, 26}},
      {"ア after a devoiced mora", kDevoicedKi, kA, {0, 1}, {12, 0}},
      {"カ after a devoiced mora", kDevoicedKi, kKa, {25, 1}, {12, 25}},
      {"ア after \"/\"", kSlash, kA, {0, 1}, {0, 0}},
      {"xg after silence", kStop, kNasalG, {0, 8}, {0, 0}},
      {"xm after xg", kNasalG, kNasalM, {6, 6}, {6, 6}},
      {"xn after the moraic nasal", kNasal, kNasalN, {6, 7}, {6, 6}},
      {"ア after xg", kNasalG, kA, {6, 1}, {6, 6}},
      {"xg after ア", kA, kNasalG, {1, 8}, {1, 1}},
      {"closing after ア", kA, kStop, {0, 0}, {1, 0}},
      {"closing after xn", kNasalN, kStop, {0, 0}, {6, 0}},
      {"closing after a devoiced mora", kDevoicedKi, kQuestion, {0, 0}, {12, 0}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.code >= 10) {
      EXPECT_EQ(Show(SteadyKey(c.previous, c.code)), Show(c.steady));
    }
    EXPECT_EQ(Show(TransitionKey(c.previous, c.code)), Show(c.transition));
  }
}

TEST(UnitLookupTest, FindsTheFirstMatchingUnitOrFallsBack) {
  const FixtureVoice voice;
  ASSERT_EQ(voice.LoadStatus(), 0);
  const int steadyCount = voice.Voice().SteadyCount();
  struct Case {
    UnitKey key;
    UnitKey steadyFound;      // key of the steady unit found
    UnitKey transitionFound;  // key of the transition unit found
  };
  const Case cases[] = {
      {{0, 1}, {0, 1}, {255, 255}},
      {{1, 1}, {1, 1}, {1, 1}},
      {{25, 1}, {25, 1}, {255, 255}},
      {{0, 25}, {0, 0}, {0, 25}},
      // (0, 7 to 9) is the steady unit (0, 6).
      {{0, 8}, {0, 6}, {255, 255}},
      {{0, 7}, {0, 6}, {255, 255}},
      // An assimilated nasal first is the moraic nasal in a transition key.
      {{9, 0}, {0, 0}, {6, 0}},
      // Palatalised classes fold in transition keys only.
      {{1, 26}, {0, 0}, {1, 25}},
      {{26, 1}, {26, 1}, {255, 255}},
      {{12, 0}, {0, 0}, {12, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.key));
    const int steady = FindSteadyUnit(voice.Voice(), c.key);
    EXPECT_LT(steady, steadyCount);
    EXPECT_EQ(Show(voice.KeyOf(steady)), Show(c.steadyFound));
    const int transition = FindTransitionUnit(voice.Voice(), c.key);
    EXPECT_GE(transition, steadyCount);
    EXPECT_EQ(Show(voice.KeyOf(transition)), Show(c.transitionFound));
  }
  // The fallbacks are the first units of each kind.
  EXPECT_EQ(FindSteadyUnit(voice.Voice(), {40, 40}), 0);
  EXPECT_EQ(FindTransitionUnit(voice.Voice(), {40, 40}), steadyCount);
}

TEST(UnitLookupTest, TheFirstOfTwoUnitsWithOneKeyIsFound) {
  FixtureUnits units;
  units.steady = {{0, 0}, {0, 1}, {0, 1}};
  units.transition = {{255, 255}, {1, 0}, {1, 0}};
  const FixtureVoice voice(FixtureProsody(), units);
  ASSERT_EQ(voice.LoadStatus(), 0);
  EXPECT_EQ(FindSteadyUnit(voice.Voice(), {0, 1}), 1);
  EXPECT_EQ(FindTransitionUnit(voice.Voice(), {1, 0}), 4);
}

// Every consonant class as a transition key's second class: the ten
// palatalised ones fold onto the plain class of their place, all others
// stay.
TEST(UnitLookupTest, PalatalFolding) {
  const int folds[][2] = {{15, 14}, {18, 17}, {21, 20}, {23, 22}, {26, 25},
                          {28, 27}, {30, 29}, {32, 31}, {34, 33}, {37, 35}};
  auto foldedClass = [&folds](int c) {
    for (const auto& f : folds) {
      if (f[0] == c) return f[1];
    }
    return c;
  };
  FixtureUnits units;
  units.steady = {{0, 0}};
  units.transition = {{255, 255}};
  for (int c = 0; c <= 40; ++c) {
    if (foldedClass(c) == c) units.transition.push_back({1, c});
  }
  const FixtureVoice voice(FixtureProsody(), units);
  ASSERT_EQ(voice.LoadStatus(), 0);
  for (int c = 0; c <= 40; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Show(voice.KeyOf(FindTransitionUnit(voice.Voice(), {1, c}))), Show({1, foldedClass(c)}));
  }
}

// One unit as the tests see it: its key, its period and whether it is
// flagged for final lengthening.
struct Unit {
  UnitKey key;
  int period;
  bool final;
};

// The unit expected with `key` at `pitch`.
Unit U(UnitKey key, int pitch, bool final) { return Unit{key, 4096000 / pitch, final}; }

std::string Describe(const std::vector<Unit>& units) {
  std::ostringstream out;
  for (const Unit& u : units) out << Show(u.key) << " period " << u.period << (u.final ? " final" : "") << "; ";
  return out.str();
}

// Opening pitch of a group with the fixture's base of 217 Hz.
constexpr int kOpening = 217 * 64;

class UnitSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override { units.Init(unitBytes); }

  // Pitches the group of `symbols` (previous ending ".") and builds and
  // flags its units; returns BuildUnits' status.
  int Build(const FixtureVoice& voice, const std::vector<int>& symbols) {
    EXPECT_EQ(voice.LoadStatus(), 0);
    EXPECT_EQ(group.Build(symbols), 0);
    EXPECT_EQ(AssignPitch(voice.Prosody(), group.list, kStop), 0);
    units.Clear();
    const int status = BuildUnits(voice.Voice(), group.list, units);
    MarkFinalUnits(units);
    return status;
  }

  std::string Built(const FixtureVoice& voice) const {
    std::vector<Unit> built;
    for (int i = 0; i < units.Count(); ++i) {
      const UnitListEntry* e = units.At(i);
      built.push_back({voice.KeyOf(UnitIndexOf(e)), PeriodOf(*e), FlagsOf(*e) == UnitList::kFinalLengthening});
    }
    return Describe(built);
  }

  // Target of mora i of the group, as the pitch stage set it.
  int P(int i) { return group.Pitches().at(static_cast<std::size_t>(i)); }

  alignas(4) std::uint8_t unitBytes[UnitList::kStorageBytes] = {};
  UnitList units;
  GroupRecords group;
};

TEST_F(UnitSequenceTest, OneMora) {
  const FixtureVoice voice;
  ASSERT_EQ(Build(voice, {kA, kStop}), 0);
  EXPECT_EQ(Built(voice), Describe({U({0, 0}, (kOpening + P(0)) / 2, true), U({0, 1}, P(0), true),
                                    U({1, 0}, P(0), true)}));
  ASSERT_EQ(Build(voice, {kKa, kStop}), 0);
  EXPECT_EQ(Built(voice), Describe({U({0, 25}, (kOpening + P(0)) / 2, true), U({25, 1}, P(0), true),
                                    U({1, 0}, P(0), true)}));
  // The palatalised k's transition folds onto k's.
  ASSERT_EQ(Build(voice, {kKya, kStop}), 0);
  EXPECT_EQ(Built(voice), Describe({U({0, 25}, (kOpening + P(0)) / 2, true), U({26, 1}, P(0), true),
                                    U({1, 0}, P(0), true)}));
}

// A later onsetless mora's transition plays at the target before it; one
// with an onset at the mean. Only the last three units are flagged.
TEST_F(UnitSequenceTest, TransitionPitchesAndFlags) {
  const FixtureVoice voice;
  ASSERT_EQ(Build(voice, {kKa, kA, kStop}), 0);
  EXPECT_EQ(Built(voice), Describe({U({0, 25}, (kOpening + P(0)) / 2, false), U({25, 1}, P(0), false),
                                    U({1, 1}, P(0), true), U({1, 1}, P(1), true), U({1, 0}, P(1), true)}));
  ASSERT_EQ(Build(voice, {kA, kKa, kStop}), 0);
  EXPECT_EQ(Built(voice), Describe({U({0, 0}, (kOpening + P(0)) / 2, false), U({0, 1}, P(0), false),
                                    U({1, 25}, (P(0) + P(1)) / 2, true), U({25, 1}, P(1), true),
                                    U({1, 0}, P(1), true)}));
  // Phrase boundaries inside the group change nothing.
  ASSERT_EQ(Build(voice, {kKa, kSlash, kA, kStop}), 0);
  EXPECT_EQ(Built(voice), Describe({U({0, 25}, (kOpening + P(0)) / 2, false), U({25, 1}, P(0), false),
                                    U({1, 1}, P(0), true), U({1, 1}, P(1), true), U({1, 0}, P(1), true)}));
}

TEST_F(UnitSequenceTest, AfterADevoicedMora) {
  const FixtureVoice voice;
  // The devoiced mora's steady key (25, 12) is not in the table: unit 0.
  ASSERT_EQ(Build(voice, {kDevoicedKi, kA, kStop}), 0);
  EXPECT_EQ(Built(voice), Describe({U({0, 25}, (kOpening + P(0)) / 2, false), U({0, 0}, P(0), false),
                                    U({12, 0}, P(0), true), U({0, 1}, P(1), true), U({1, 0}, P(1), true)}));
  ASSERT_EQ(Build(voice, {kDevoicedKi, kKa, kStop}), 0);
  EXPECT_EQ(Built(voice), Describe({U({0, 25}, (kOpening + P(0)) / 2, false), U({0, 0}, P(0), false),
                                    U({12, 25}, (P(0) + P(1)) / 2, true), U({25, 1}, P(1), true),
                                    U({1, 0}, P(1), true)}));
}

TEST_F(UnitSequenceTest, MoraicNasalForms) {
  const FixtureVoice voice;
  // (0, 8) is looked up as (0, 6); the transition (6, 6) is missing and
  // falls back to unit S, the (255, 255) entry.
  ASSERT_EQ(Build(voice, {kNasalG, kNasalM, kStop}), 0);
  EXPECT_EQ(Built(voice), Describe({U({0, 0}, (kOpening + P(0)) / 2, false), U({0, 6}, P(0), false),
                                    U({255, 255}, P(0), true), U({6, 6}, P(1), true), U({6, 0}, P(1), true)}));
}

TEST_F(UnitSequenceTest, QuestionRiseOnTheClosingUnit) {
  const FixtureVoice voice;
  ASSERT_EQ(Build(voice, {kA, kQuestion}), 0);
  EXPECT_EQ(Built(voice), Describe({U({0, 0}, (kOpening + P(0)) / 2, true), U({0, 1}, P(0), true),
                                    U({1, 0}, P(0) + 6400, true)}));
  // After "/" the "?" closes no phrase: no rise.
  ASSERT_EQ(Build(voice, {kA, kSlash, kQuestion}), 0);
  EXPECT_EQ(Built(voice), Describe({U({0, 0}, (kOpening + P(0)) / 2, true), U({0, 1}, P(0), true),
                                    U({1, 0}, P(0), true)}));
}

TEST_F(UnitSequenceTest, GroupsWithoutMorae) {
  const FixtureVoice voice;
  // No records: no units.
  ASSERT_EQ(Build(voice, {kStop}), 0);
  EXPECT_EQ(units.Count(), 0);
  // A record without morae: the closing unit alone, from the silence, at
  // the opening pitch.
  ASSERT_EQ(Build(voice, {kAccent, kStop}), 0);
  EXPECT_EQ(Built(voice), Describe({U({0, 0}, kOpening, true)}));
  ASSERT_EQ(Build(voice, {kAccent, kQuestion}), 0);
  EXPECT_EQ(Built(voice), Describe({U({0, 0}, kOpening + 6400, true)}));
}

TEST_F(UnitSequenceTest, MarkFinalUnitsFlagsTheLastThree) {
  for (int count = 0; count <= 5; ++count) {
    SCOPED_TRACE(count);
    units.Clear();
    for (int i = 0; i < count; ++i) units.Push(i, 6400 + i);
    MarkFinalUnits(units);
    ASSERT_EQ(units.Count(), count);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(FlagsOf(*units.At(i)), i >= count - 3 ? UnitList::kFinalLengthening : 0) << i;
      EXPECT_EQ(units.PeriodAt(i), 4096000 / (6400 + i)) << i;
    }
  }
}

// 1024 units hold 511 morae: 2 per mora and the closing one.
TEST_F(UnitSequenceTest, FiveHundredElevenMoraeFitAndFiveHundredTwelveDoNot) {
  const FixtureVoice voice;
  struct Case {
    int lastPhrase;
    int status;
    int count;
  };
  const Case cases[] = {{1, VELMORA2_OK, 1023}, {2, VELMORA2_GROUP_TOO_LONG, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(510 + c.lastPhrase);
    std::vector<int> symbols(255, kKa);
    symbols.push_back(kSlash);
    symbols.insert(symbols.end(), 255, kA);
    symbols.push_back(kSlash);
    symbols.insert(symbols.end(), static_cast<std::size_t>(c.lastPhrase), kKa);
    symbols.push_back(kStop);
    EXPECT_EQ(Build(voice, symbols), c.status);
    EXPECT_EQ(units.Count(), c.count);
  }
}

// The opening pitch and a question's closing pitch are limited to 640 to
// 64000 like the targets, without wrapping in 16 bits.
TEST_F(UnitSequenceTest, OpeningAndQuestionPitchesAreClamped) {
  struct Case {
    const char* name;
    int base;
    int questionRise;
    int opening;               // expected opening pitch
    int (*closing)(int last);  // expected closing pitch from the last target
  };
  const Case cases[] = {
      {"base 0", 0, 100, 640, [](int last) { return last + 6400; }},
      {"base below 10 Hz", 5, 100, 640, [](int last) { return last + 6400; }},
      {"negative base", -10, 100, 640, [](int last) { return last + 6400; }},
      {"base above 1000 Hz", 1100, 0, 64000, [](int last) { return last; }},
      {"rise past 65535", 217, 1000, kOpening, [](int) { return 64000; }},
      {"negative rise", 217, -1000, kOpening, [](int) { return 640; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureProsody p;
    p.base = c.base;
    p.questionRise = c.questionRise;
    const FixtureVoice voice(p);
    ASSERT_EQ(Build(voice, {kA, kQuestion}), 0);
    EXPECT_EQ(Built(voice), Describe({U({0, 0}, (c.opening + P(0)) / 2, true), U({0, 1}, P(0), true),
                                      U({1, 0}, c.closing(P(0)), true)}));
  }
}

}  // namespace
}  // namespace velmora2

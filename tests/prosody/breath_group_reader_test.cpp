/*
 * Feeds hand-written symbol codes to a BreathGroupReader and checks what each call hands back:
 * phrase records, trailing pause, previous ending and synthesis units. SetCodes fills the symbol
 * string, Begin starts the reader on it, and each NextGroup replaces the contents of the shared
 * record and unit lists with one group, until AtEnd. Results therefore have to be read before the
 * next call. Further tests pin the limits on pause, phrase length and unit count, and the pitches
 * and periods computed with the fixture voice.
 */
#include "prosody/breath_group_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "prosody/phrase_record_list.h"
#include "prosody/unit_list.h"
#include "synth/voice_data.h"
#include "tests/prosody/fixture_voice.h"
#include "text/symbol_string.h"
#include "tests/prosody/symbol_codes.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using namespace testing::codes;

// One expected or observed phrase. The accent is the number of morae before the accent mark, 0 for
// none; the ending is the mark that closed the phrase, or kStop when the string ran out.
struct Record {
  std::vector<int> morae;
  int accent;
  int ending;
};

// Expected outcome of one NextGroup call. The ending is what PreviousEnding returns afterwards:
// the last mark of the trailing run, or 5 when the string ended without a mark, even though the
// last record then says kStop.
struct Group {
  int pause;
  int ending;
  std::vector<Record> records;
};

// Record has no comparison operator, so tests compare these texts; a mismatch then prints both
// complete groups.
std::string Describe(const std::vector<Record>& records) {
  std::ostringstream out;
  for (const Record& r : records) {
    out << "[";
    for (int code : r.morae) out << code << " ";
    out << "accent " << r.accent << " ending " << r.ending << "] ";
  }
  return out.str();
}

// Holds the reader with the lists it fills. A test that loops over cases reuses them, so each case
// has to call SetCodes and Begin again.
class BreathGroupReaderTest : public ::testing::Test {
 protected:
  // The symbol string needs its buffer before SetCodes can push into it, and both lists need
  // theirs before the first NextGroup.
  void SetUp() override {
    symbols.Attach(symbolBytes);
    units.Init(unitBytes);
    records.SetStorage(recordBytes);
  }

  // Replaces the codes of the previous case. A failed ASSERT here leaves only this helper; the
  // calling test still goes on.
  void SetCodes(const std::vector<int>& codes) {
    symbols.Clear();
    for (int code : codes) ASSERT_EQ(symbols.Push(code), VELMORA2_OK);
  }

  int NextGroup(std::uint16_t& pause) { return reader.NextGroup(records, units, pause, voice.Voice()); }

  // Copies the list from its start, whatever was read before, and leaves it at its end; call
  // Rewind before reading records again. A group without phrases gives an empty vector.
  std::vector<Record> WalkRecords() {
    std::vector<Record> walked;
    records.Rewind();
    for (PhraseRecord r = records.Next(); !r.IsNone(); r = records.Next()) {
      Record record{{}, r.Accent(), r.EndingType()};
      for (int i = 0; i < r.Count(); ++i) record.morae.push_back(r.MoraCode(i));
      walked.push_back(record);
    }
    return walked;
  }

  // Declared before the objects that SetUp hands them to, so the buffers are destroyed after those
  // objects.
  std::uint8_t symbolBytes[SymbolString::kBufferBytes] = {};
  alignas(4) std::uint8_t unitBytes[UnitList::kStorageBytes] = {};
  std::uint8_t recordBytes[PhraseRecordList::kStoreBytes] = {};
  SymbolString symbols;
  UnitList units;
  PhraseRecordList records;
  testing::FixtureVoice voice;
  BreathGroupReader reader;
};

// The firstPreviousEnding field is the value between Begin and the first NextGroup. A leading
// comma, slash or semicolon type of mark sets it; a leading join, link or accent mark leaves
// kStop.
struct ReadingCase {
  const char* name;
  std::vector<int> codes;
  int firstPreviousEnding;
  std::vector<Group> groups;
};

// Pauses of a trailing run add up: a comma gives 666 and a full stop 4000, so both give 4666. The
// record keeps the first mark of the run, while the group takes the last. With several accent
// marks in a phrase the last one counts: marks after morae 1 and 2 give accent 2.
TEST_F(BreathGroupReaderTest, CutsGroupsPhrasesPausesAndEndings) {
  const ReadingCase cases[] = {
      {"empty string", {}, kStop, {}},
      {"leading pause mark", {kTouten, kA}, kTouten, {{2000, kTouten, {}}, {0, 5, {{{kA}, 0, kStop}}}}},
      {"only a pause mark", {kStop}, kStop, {{4000, kStop, {}}}},
      {"two ideographic commas",
       {kA, kTouten, kTouten, kI},
       kStop,
       {{4000, kTouten, {{{kA}, 0, kTouten}}}, {0, 5, {{{kI}, 0, kStop}}}}},
      {"comma then full stop",
       {kA, kComma, kStop, kI},
       kStop,
       {{4666, kStop, {{{kA}, 0, kComma}}}, {0, 5, {{{kI}, 0, kStop}}}}},
      {"full stop then comma",
       {kA, kStop, kComma, kI},
       kStop,
       {{4666, kComma, {{{kA}, 0, kStop}}}, {0, 5, {{{kI}, 0, kStop}}}}},
      {"question mark", {kA, kQuestion, kI}, kStop, {{0, kQuestion, {{{kA}, 0, kQuestion}}}, {0, 5, {{{kI}, 0, kStop}}}}},
      {"question mark then full stop",
       {kA, kQuestion, kStop, kI},
       kStop,
       {{4000, kStop, {{{kA}, 0, kQuestion}}}, {0, 5, {{{kI}, 0, kStop}}}}},
      {"end of string",
       {kKa, kA, kSlash, kI, kU},
       kStop,
       {{0, 5, {{{kKa, kA}, 0, kSlash}, {{kI, kU}, 0, kStop}}}}},
      {"closing mark after a closing mark",
       {kA, kSlash, kSemicolon, kI, kComma},
       kStop,
       {{666, kComma, {{{kA}, 0, kSlash}, {{kI}, 0, kComma}}}}},
      {"phrase marks", {kA, kJoin, kI, kSemicolon, kU}, kStop, {{0, 5, {{{kA}, 0, kJoin}, {{kI}, 0, kSemicolon}, {{kU}, 0, kStop}}}}},
      {"link mark inside a phrase", {kA, kLink, kI, kComma}, kStop, {{666, kComma, {{{kA, kI}, 0, kComma}}}}},
      {"link mark last in the trailing run", {kA, kStop, kLink}, kStop, {{4000, kLink, {{{kA}, 0, kStop}}}}},
      {"link mark before a later mark of the run", {kA, kLink, kStop, kLink, kQuestion}, kStop, {{4000, kQuestion, {{{kA}, 0, kStop}}}}},
      {"accent mark in the trailing run is lost",
       {kA, kComma, kLink, kAccent, kI},
       kStop,
       {{666, kLink, {{{kA}, 0, kComma}}}, {0, 5, {{{kI}, 0, kStop}}}}},
      {"accent before the first mora", {kAccent, kA, kI, kComma}, kStop, {{666, kComma, {{{kA, kI}, 0, kComma}}}}},
      {"accent positions",
       {kA, kAccent, kI, kAccent, kU, kJoin, kKa, kI, kAccent},
       kStop,
       {{0, 5, {{{kA, kI, kU}, 2, kJoin}, {{kKa, kI}, 2, kStop}}}}},
      {"accent alone after a phrase mark opens an empty phrase",
       {kA, kSlash, kAccent, kComma},
       kStop,
       {{666, kComma, {{{kA}, 0, kSlash}, {{}, 0, kComma}}}}},
      {"leading slash", {kSlash, kA}, kSlash, {{0, 5, {{{kA}, 0, kStop}}}}},
      {"leading semicolon", {kSemicolon, kA, kQuestion}, kSemicolon, {{0, kQuestion, {{{kA}, 0, kQuestion}}}}},
      {"leading join mark", {kJoin, kA}, kStop, {{0, 5, {{{kA}, 0, kStop}}}}},
      {"leading link mark", {kLink, kA}, kStop, {{0, 5, {{{kA}, 0, kStop}}}}},
  };
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetCodes(c.codes);
    EXPECT_EQ(reader.Begin(symbols), VELMORA2_OK);
    // Has to be read before the loop, because each NextGroup overwrites it.
    EXPECT_EQ(reader.PreviousEnding(), c.firstPreviousEnding);
    for (std::size_t g = 0; g < c.groups.size(); ++g) {
      SCOPED_TRACE("group " + std::to_string(g));
      const Group& expected = c.groups[g];
      ASSERT_FALSE(reader.AtEnd());
      // No case expects 12345, so a pause of 0 passes only if NextGroup really wrote it.
      std::uint16_t pause = 12345;
      ASSERT_EQ(NextGroup(pause), VELMORA2_OK);
      EXPECT_EQ(pause, expected.pause);
      EXPECT_EQ(reader.PreviousEnding(), expected.ending);
      EXPECT_EQ(Describe(WalkRecords()), Describe(expected.records));
    }
    // Catches a surplus group. For the empty string it also shows that the reader is at its end
    // straight after Begin.
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST_F(BreathGroupReaderTest, AtEndBeforeBegin) { EXPECT_TRUE(reader.AtEnd()); }

TEST_F(BreathGroupReaderTest, NextGroupReplacesTheUnits) {
  SetCodes({kComma, kA, kComma});
  reader.Begin(symbols);
  // Leftover units, which the first call must drop although its group has no mora of its own.
  units.Push(1, 6400);
  units.Push(2, 6400);
  std::uint16_t pause = 0;
  // A group of marks only has no units.
  ASSERT_EQ(NextGroup(pause), VELMORA2_OK);
  EXPECT_EQ(units.Count(), 0);
  units.Push(1, 6400);
  ASSERT_EQ(NextGroup(pause), VELMORA2_OK);
  // One mora gives three units: transition in, steady part, closing transition. The unit pushed
  // above would make it four.
  EXPECT_EQ(units.Count(), 3);
}

TEST_F(BreathGroupReaderTest, TrailingPauseSaturatesAt65535) {
  struct Case {
    int stops;
    int extraMark;  // 0 for none
    int pause;
  };
  // Full stops count 4000 each: 16 give 64000 and still fit, 17 would give 68000. After 16 stops a
  // comma fits with 64666, but an ideographic comma would reach 66000.
  const Case cases[] = {
      {16, 0, 64000},
      {17, 0, 65535},
      {30, 0, 65535},
      {16, kComma, 64666},
      {16, kTouten, 65535},
      {17, kComma, 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stops) + " full stops and mark " + std::to_string(c.extraMark));
    std::vector<int> codes = {kA};
    codes.insert(codes.end(), c.stops, kStop);
    if (c.extraMark != 0) codes.push_back(c.extraMark);
    codes.push_back(kI);
    SetCodes(codes);
    reader.Begin(symbols);
    std::uint16_t pause = 0;
    ASSERT_EQ(NextGroup(pause), VELMORA2_OK);
    EXPECT_EQ(pause, c.pause);
    // The run is still read to its end: the next group is the mora after it.
    ASSERT_FALSE(reader.AtEnd());
    ASSERT_EQ(NextGroup(pause), VELMORA2_OK);
    EXPECT_EQ(Describe(WalkRecords()), Describe({{{kI}, 0, kStop}}));
  }
}

TEST_F(BreathGroupReaderTest, APhraseOf256MoraeFailsWith200) {
  struct Case {
    int firstPhrase;
    int secondPhrase;  // after a "/", 0 for none
    int status;
  };
  // The limit holds for each phrase, not for the group: 255 and 255 morae pass together, and their
  // 1021 units still fit the unit list.
  const Case cases[] = {
      {255, 0, VELMORA2_OK},
      {256, 0, VELMORA2_TEXT_TOO_LONG},
      {300, 0, VELMORA2_TEXT_TOO_LONG},
      {255, 255, VELMORA2_OK},
      {255, 256, VELMORA2_TEXT_TOO_LONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.firstPhrase) + " and " + std::to_string(c.secondPhrase) + " morae");
    std::vector<int> codes(static_cast<std::size_t>(c.firstPhrase), kKa);
    if (c.secondPhrase > 0) {
      codes.push_back(kSlash);
      codes.insert(codes.end(), static_cast<std::size_t>(c.secondPhrase), kU);
    }
    codes.push_back(kStop);
    SetCodes(codes);
    reader.Begin(symbols);
    std::uint16_t pause = 0;
    ASSERT_EQ(NextGroup(pause), c.status);
    // After a failure the records and the pause are not checked.
    if (c.status != VELMORA2_OK) continue;
    records.Rewind();
    EXPECT_EQ(records.Next().Count(), c.firstPhrase);
    if (c.secondPhrase > 0) {
      EXPECT_EQ(records.Next().Count(), c.secondPhrase);
    }
    EXPECT_TRUE(records.Next().IsNone());
    EXPECT_EQ(pause, 4000);
    EXPECT_TRUE(reader.AtEnd());
  }
}

// Joins the mora pitches of all phrases in order. It rewinds first and leaves the list at its end.
std::vector<int> Pitches(PhraseRecordList& records) {
  std::vector<int> pitches;
  records.Rewind();
  for (PhraseRecord r = records.Next(); !r.IsNone(); r = records.Next()) {
    for (int i = 0; i < r.Count(); ++i) pitches.push_back(r.MoraPitch(i));
  }
  return pitches;
}

// NextGroup pitches the group and builds its units. "アメ" without a mark
// is pitched like "アメ。": its record keeps ending type 8.
TEST_F(BreathGroupReaderTest, NextGroupPitchesTheGroupAndBuildsItsUnits) {
  constexpr int kMe = 42;
  const std::vector<int> inputs[] = {{kA, kMe, kStop}, {kA, kMe}};
  for (const std::vector<int>& codes : inputs) {
    SCOPED_TRACE(codes.size());
    SetCodes(codes);
    reader.Begin(symbols);
    std::uint16_t pause = 0;
    ASSERT_EQ(NextGroup(pause), VELMORA2_OK);
    records.Rewind();
    EXPECT_EQ(records.Next().Level(), 682);
    // Contour values 40 and 70 of record 60 at level 682: (40 * 107 + 1792) * 682 / 1024 = 4044,
    // plus 189 * 64 = 12096, gives 16140; 70 gives 6181 + 12096 = 18277.
    EXPECT_EQ(Pitches(records), (std::vector<int>{16140, 18277}));
    // Transition into a, steady a, transition into m, steady me, closing
    // transition; the last three flagged.
    ASSERT_EQ(units.Count(), 5);
    // A transition takes the mean pitch of its neighbours, with the base 217 * 64 = 13888 standing
    // in before the first mora; the closing one keeps the last pitch. Integer division gives 272,
    // 253, 238, 224 and 224.
    const int periods[] = {4096000 / ((217 * 64 + 16140) / 2), 4096000 / 16140, 4096000 / ((16140 + 18277) / 2),
                           4096000 / 18277, 4096000 / 18277};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(units.PeriodAt(i), periods[i]) << i;
      EXPECT_EQ(FlagsOf(*units.At(i)), i >= 2 ? UnitList::kFinalLengthening : 0) << i;
    }
  }
}

// The pitch stage sees the ending of the group before: after "、" the first
// phrase starts at level 909.
TEST_F(BreathGroupReaderTest, NextGroupPitchesWithThePreviousEnding) {
  SetCodes({kA, kSlash, kI, kTouten, kA, kSlash, kI, kStop});
  reader.Begin(symbols);
  std::uint16_t pause = 0;
  // This first group must be read to make the ideographic comma the previous ending of the second.
  ASSERT_EQ(NextGroup(pause), VELMORA2_OK);
  records.Rewind();
  EXPECT_EQ(records.Next().Level(), 1024);
  ASSERT_EQ(NextGroup(pause), VELMORA2_OK);
  records.Rewind();
  EXPECT_EQ(records.Next().Level(), 909);
  // 909 * 768 / 1024, rounded down, with the fixture voice's declination of 768.
  EXPECT_EQ(records.Next().Level(), 681);
}

TEST_F(BreathGroupReaderTest, NextGroupFailsWith201WhenTheUnitsDoNotFit) {
  struct Case {
    int morae;
    int status;
  };
  // A group of n morae needs 2n + 1 units: 511 need 1023, while 512 need 1025, one more than the
  // 1024 that fit.
  const Case cases[] = {{511, VELMORA2_OK}, {512, VELMORA2_GROUP_TOO_LONG}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.morae);
    std::vector<int> codes;
    for (int i = 0; i < c.morae; ++i) {
      // Phrases of at most 200 morae stay below the 256 limit, so the failure comes from the units
      // and not from a phrase. The test for i > 0 avoids a leading slash.
      if (i > 0 && i % 200 == 0) codes.push_back(kSlash);
      codes.push_back(kKa);
    }
    codes.push_back(kComma);
    codes.push_back(kA);
    SetCodes(codes);
    reader.Begin(symbols);
    std::uint16_t pause = 0;
    EXPECT_EQ(NextGroup(pause), c.status);
    // On failure the list is left full with the units that did fit, not emptied.
    EXPECT_EQ(units.Count(), c.status == VELMORA2_OK ? 1023 : 1024);
  }
}

}  // namespace
}  // namespace velmora2

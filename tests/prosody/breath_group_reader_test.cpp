/*
 * Checks how a string of symbol codes is cut into breath groups, phrase records and pauses,
 * including the pause's upper limit and the longest phrase. A test pushes codes into the symbol
 * string, calls Begin, then cuts one group at a time; each cut refills the shared record list, so
 * its records must be walked before the next cut. Reader, string and list are reused across the
 * cases of a table, so Begin also has to start afresh after a case that ended in a failed cut.
 */
#include "prosody/breath_group_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "prosody/phrase_record_list.h"
#include "tests/support/symbol_codes.h"
#include "text/symbol_string.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using namespace testing::codes;

// A phrase as plain values, used both for what a case expects and for what WalkRecords copies out.
// Link and accent marks never appear among the expected morae.
struct Record {
  std::vector<int> morae;
  // The number of morae before the accent mark, 0 for none. A later mark in the phrase replaces an
  // earlier one: kA, accent, kI, accent, kU gives 2.
  int accent;
  // The mark that closed the phrase; kStop when the string ended without one.
  int ending;
};

struct Group {
  // The sum over the run of marks after the last phrase: kStop adds 4000, kTouten 2000, kComma 666
  // and kQuestion 0, so a comma and a full stop give 4666.
  int pause;
  // Taken from the last mark of the run, where a record's ending comes from the first: kStop then
  // kComma gives kComma here and kStop in the record. It is 5 when the string ends without a
  // closing mark.
  int ending;
  std::vector<Record> records;
};

// Turns records into text so that one string comparison covers count, order and fields, and a
// failure prints both sides. No records give an empty string.
std::string Describe(const std::vector<Record>& records) {
  std::ostringstream out;
  for (const Record& r : records) {
    out << "[";
    for (int code : r.morae) out << code << " ";
    out << "accent " << r.accent << " ending " << r.ending << "] ";
  }
  return out.str();
}

class BreathGroupReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    symbols.Attach(symbolBytes);
    records.SetStorage(recordBytes);
  }

  void SetCodes(const std::vector<int>& codes) {
    symbols.Clear();
    // A failed assertion here leaves only this helper, not the test that called it.
    for (int code : codes) ASSERT_EQ(symbols.Push(code), VELMORA2_OK);
  }

  int CutGroup(std::uint16_t& pause) {
    BreathGroup group;
    const int status = reader.CutGroup(records, group);
    pause = group.pause;
    return status;
  }

  std::vector<Record> WalkRecords() {
    std::vector<Record> walked;
    // Next moves a cursor through the list, so the walk rewinds first and stops at the none
    // record.
    records.Rewind();
    for (PhraseRecord r = records.Next(); !r.IsNone(); r = records.Next()) {
      Record record{{}, r.Accent(), r.EndingType()};
      for (int i = 0; i < r.Count(); ++i) record.morae.push_back(r.MoraCode(i));
      walked.push_back(record);
    }
    return walked;
  }

  // The buffers are declared before the objects that are handed them, so they are destroyed after
  // them.
  std::uint8_t symbolBytes[SymbolString::kBufferBytes] = {};
  std::uint8_t recordBytes[PhraseRecordList::kStoreBytes] = {};
  SymbolString symbols;
  PhraseRecordList records;
  BreathGroupReader reader;
};

struct ReadingCase {
  const char* name;
  std::vector<int> codes;
  // What PreviousEnding gives right after Begin: a leading kTouten, kSlash or kSemicolon sets it,
  // while a leading kJoin or kLink leaves kStop.
  int firstPreviousEnding;
  std::vector<Group> groups;
};

TEST_F(BreathGroupReaderTest, CutsGroupsPhrasesPausesAndEndings) {
  // A leading pause mark makes a group of its own without records: kTouten, kA gives pause 2000
  // and no phrase, then the group of kA. A leading slash or semicolon makes no such group.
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
    EXPECT_EQ(reader.PreviousEnding(), c.firstPreviousEnding);
    for (std::size_t g = 0; g < c.groups.size(); ++g) {
      SCOPED_TRACE("group " + std::to_string(g));
      const Group& expected = c.groups[g];
      ASSERT_FALSE(reader.AtEnd());
      // Filled with arbitrary values so that a field CutGroup leaves unwritten shows up as a
      // mismatch.
      BreathGroup group{99, 99, 12345};
      ASSERT_EQ(reader.CutGroup(records, group), VELMORA2_OK);
      EXPECT_EQ(group.pause, expected.pause);
      EXPECT_EQ(group.endingType, expected.ending);
      // The pitch stage reads the ending of the group before.
      EXPECT_EQ(group.previousEnding, g == 0 ? c.firstPreviousEnding : c.groups[g - 1].ending);
      EXPECT_EQ(reader.PreviousEnding(), expected.ending);
      EXPECT_EQ(Describe(WalkRecords()), Describe(expected.records));
    }
    // For the empty string no group is cut, so this holds straight after Begin.
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST_F(BreathGroupReaderTest, AtEndBeforeBegin) { EXPECT_TRUE(reader.AtEnd()); }

// The pause is a 16-bit value: 16 full stops give 64000, but 17 would give 68000 and must stop at
// 65535 instead of wrapping to 2464.
TEST_F(BreathGroupReaderTest, TrailingPauseSaturatesAt65535) {
  struct Case {
    int stops;
    int extraMark;  // 0 for none
    int pause;
  };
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
    ASSERT_EQ(CutGroup(pause), VELMORA2_OK);
    EXPECT_EQ(pause, c.pause);
    // The run is still read to its end: the next group is the mora after it.
    ASSERT_FALSE(reader.AtEnd());
    ASSERT_EQ(CutGroup(pause), VELMORA2_OK);
    // Only kI is listed, which also shows that the second cut dropped the record of kA.
    EXPECT_EQ(Describe(WalkRecords()), Describe({{{kI}, 0, kStop}}));
  }
}

// The limit of 255 morae applies to a phrase, not to the group: 255 and 255 pass together, while
// 255 and 256 fail the whole cut.
TEST_F(BreathGroupReaderTest, APhraseOf256MoraeFailsWith200) {
  struct Case {
    int firstPhrase;
    int secondPhrase;  // after a "/", 0 for none
    int status;
  };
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
    ASSERT_EQ(CutGroup(pause), c.status);
    // After a refused cut the records and the pause are not examined.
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

}  // namespace
}  // namespace velmora2

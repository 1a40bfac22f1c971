// Quantities (NUMK) without counters, seen as the codes they append before
// the rewriting passes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/readings.h"
#include "tests/support/symbol_buffer.h"
#include "tests/support/symbol_codes.h"
#include "tests/support/tag_text.h"
#include "text/number_reader.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using namespace testing::codes;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::SymbolBuffer;

testing::TagResult ReadNumber(const std::string& value) {
  return testing::ReadTagText("<NUMK VAL=" + value + ">");
}

// Every VAL reads to its codes.
void ExpectReadings(const std::vector<testing::Reading>& values) { testing::ExpectReadings(values, ReadNumber); }

TEST(ReadQuantity, ReadsWordsWithUnitsAndJoinsTens) {
  ExpectReadings({
      {"15", {kJu, kAccent, kLongMark, kCandidateGo}},                     // じゅ'うご
      {"51", {kCandidateGo, kJu, kLongMark, kI, kCandidateChi, kAccent}},  // ごじゅういち'
      {"600", {kRo, kSmallTsu, kPya, kCandidateKu, kAccent}},              // ろっぴゃく'
      {"12345", {kI, kCandidateChi, kMa, kAccent, kNasal,                  // ii ci ma ' xx
                 kTouten,                                                  // 、
                 kNi, kSe, kAccent, kNasal, kSlash,                        // ni se ' xx /
                 kSa, kAccent, kNasal, kBya, kCandidateKu, kSlash,         // sa ' xx Ba ku /
                 kYo, kAccent, kNasal, kJu, kLongMark, kSlash,             // yo ' xx ju -- /
                 kCandidateGo, kAccent}},                                  // go '
      {"10000000", {kI, kSmallTsu, kSe, kNasal, kMa, kAccent, kNasal}},    // いっせんま'ん
      {"1000000000000", {kI, kAccent, kSmallTsu, kCho, kLongMark}},        // い'っちょう
      {"100000000", {kI, kCandidateChi, kAccent, kO, kCandidateKu}},       // いち'おく
      // Zero groups append nothing but are still followed by "、".
      {"100000001", {kI, kCandidateChi, kAccent, kO, kCandidateKu, kTouten, kTouten, kI, kCandidateChi, kAccent}},
  });
}

TEST(ReadQuantity, ZeroAndDecimalParts) {
  ExpectReadings({
      {"0", {kRe, kAccent, kLongMark}},                                                   // れ'い
      {"1.5", {kI, kAccent, kSmallTsu, kTe, kNasal, kSemicolon, kCandidateGo, kAccent}},  // い'ってん ; ご'
      {".5", {kRe, kAccent, kLongMark, kTe, kNasal, kSemicolon, kCandidateGo, kAccent}},  // れ'いてん ; ご'
      {"00.5", {kSemicolon, kCandidateGo, kAccent}},
      {"0.0", {kRe, kAccent, kLongMark, kTe, kNasal, kSemicolon, kZe, kAccent, kRo}},
      // The decimal point reads through class T: にいてん, ごおてん, はってん,
      // じゅってん; よん stays.
      {"2.5", {kNi, kAccent, kLongMark, kTe, kNasal, kSemicolon, kCandidateGo, kAccent}},
      {"5.5", {kCandidateGo, kAccent, kLongMark, kTe, kNasal, kSemicolon, kCandidateGo, kAccent}},
      {"8.5", {kHa, kAccent, kSmallTsu, kTe, kNasal, kSemicolon, kCandidateGo, kAccent}},
      {"10.5", {kJu, kAccent, kSmallTsu, kTe, kNasal, kSemicolon, kCandidateGo, kAccent}},
      {"4.5", {kYo, kAccent, kNasal, kTe, kNasal, kSemicolon, kCandidateGo, kAccent}},
      // The fractional part is a digit string, "." and "-" included.
      {"1.25", {kI, kAccent, kSmallTsu, kTe, kNasal, kSemicolon, kNi, kLongMark, kCandidateGo, kAccent, kLongMark}},
      {"3.1.2", {kSa, kAccent, kNasal, kTe, kNasal, kSemicolon, kI, kCandidateChi, kAccent, kTe, kNasal, kSemicolon, kNi, kAccent}},
      {"3.", {kSa, kAccent, kNasal, kTe, kNasal, kSemicolon}},
  });
}

TEST(ReadQuantity, ValuesOfZerosAppendOnlyTheMarksOfTheirZeroGroups) {
  ExpectReadings({
      {"00", {}},
      {"000", {}},
      {"0000", {}},
      // Every group before the last is followed by "、", also a group of
      // zeros.
      {"00000", {kTouten}},
      {"0000000000000000", {kTouten, kTouten, kTouten}},
      {"000000000000000000000", {kTouten, kTouten, kTouten}},
  });
}

TEST(ReadQuantity, TensAndTheJoiningOfTwoWords) {
  ExpectReadings({
      {"10", {kJu, kAccent, kLongMark}},                                           // じゅ'う
      {"11", {kJu, kLongMark, kI, kCandidateChi, kAccent}},                        // じゅういち'
      {"13", {kJu, kAccent, kLongMark, kSa, kNasal}},                              // じゅ'うさん
      {"19", {kJu, kLongMark, kKyu, kAccent, kLongMark}},                          // じゅうきゅ'う
      {"21", {kNi, kAccent, kJu, kLongMark, kSlash, kI, kCandidateChi, kAccent}},  // に'じゅう / いち'
      {"20", {kNi, kAccent, kJu, kLongMark}},
      {"53", {kCandidateGo, kJu, kLongMark, kSa, kNasal}},                         // ごじゅうさん, no accent
      {"65", {kRo, kCandidateKu, kJu, kLongMark, kCandidateGo, kAccent}},          // ろくじゅうご'
      {"88", {kHa, kCandidateChi, kJu, kLongMark, kHa, kCandidateChi, kAccent}},   // はちじゅうはち'
      {"75", {kNa, kNa, kAccent, kJu, kLongMark, kSlash, kCandidateGo, kAccent}},  // なな'じゅう / ご'
      // 15 is moved only at the end of the number.
      {"115", {kHya, kCandidateKu, kAccent, kSlash, kJu, kAccent, kLongMark, kCandidateGo}},  // ひゃく' / じゅ'うご
      {"150000", {kJu, kLongMark, kCandidateGo, kMa, kAccent, kNasal}},                       // じゅうごま'ん
      {"1500", {kSe, kAccent, kNasal, kSlash, kCandidateGo, kHya, kCandidateKu, kAccent}},    // せ'ん / ごひゃく'
  });
}

TEST(ReadQuantity, LargeUnits) {
  ExpectReadings({
      {"10000", {kI, kCandidateChi, kMa, kAccent, kNasal}},                                                                 // いちま'ん
      {"20000", {kNi, kMa, kAccent, kNasal}},                                                                               // にま'ん
      {"30000000", {kSa, kNasal, kZe, kNasal, kMa, kAccent, kNasal}},                                                       // さんぜんま'ん
      {"200000000", {kNi, kAccent, kO, kCandidateKu}},                                                                      // に'おく
      {"2000000000000", {kNi, kAccent, kCho, kLongMark}},                                                                   // に'ちょう: the word keeps its accent
      {"8000000000000", {kHa, kAccent, kSmallTsu, kCho, kLongMark}},                                                        // は'っちょう
      {"10000000000000", {kJu, kAccent, kSmallTsu, kCho, kLongMark}},                                                       // じゅ'っちょう
      {"1000000000000000", {kI, kSmallTsu, kSe, kNasal, kCho, kLongMark}},                                                  // いっせんちょう
      {"1000100000000", {kI, kAccent, kSmallTsu, kCho, kLongMark, kTouten, kI, kCandidateChi, kAccent, kO, kCandidateKu}},  // い'っちょう、いち'おく
      {"100010000", {kI, kCandidateChi, kAccent, kO, kCandidateKu, kTouten, kI, kCandidateChi, kMa, kAccent, kNasal}},      // いち'おく、いちま'ん
  });
}

TEST(ReadQuantity, OnlyTheLastSixteenCharactersAreRead) {
  const std::vector<int> fifteen = {kTouten, kTouten, kTouten, kJu, kAccent, kLongMark, kCandidateGo};
  EXPECT_EQ(ReadNumber("0000000000000015").codes, fifteen);
  EXPECT_EQ(ReadNumber("70000000000000015").codes, fifteen);
  EXPECT_EQ(ReadNumber("a0000000000000015").codes, fifteen);
  EXPECT_EQ(ReadNumber("a0000000000000015").status, VELMORA2_OK);
  // With the last sixteen all zeros, four "、" and no counter.
  const testing::TagResult allZero = testing::ReadTagText("<NUMK VAL=10000000000000000 COUNTER=ホン>");
  EXPECT_EQ(allZero.status, VELMORA2_OK);
  EXPECT_THAT(allZero.codes, ElementsAre(kTouten, kTouten, kTouten, kTouten));
}

TEST(ReadQuantity, ANonDigitFailsWhenItsGroupIsReached) {
  EXPECT_EQ(ReadNumber("12a4").status, VELMORA2_NOT_A_DIGIT);
  EXPECT_THAT(ReadNumber("12a4").codes, IsEmpty());
  // The group in front is read and followed by "、" before the next fails.
  const testing::TagResult later = ReadNumber("20000x");
  EXPECT_EQ(later.status, VELMORA2_NOT_A_DIGIT);
  EXPECT_THAT(later.codes, ElementsAre(kNi, kJu, kLongMark, kMa, kAccent, kNasal, kTouten));  // にじゅうま'ん、
  EXPECT_EQ(ReadNumber("1.5x").status, VELMORA2_NOT_A_DIGIT);
  EXPECT_EQ(ReadNumber("-1").status, VELMORA2_NOT_A_DIGIT);
}

TEST(ReadQuantity, EmptyAndAbsentValues) {
  const testing::TagResult empty = ReadNumber("");
  EXPECT_EQ(empty.status, VELMORA2_OK);
  EXPECT_THAT(empty.codes, IsEmpty());
  SymbolBuffer buffer;
  NumberReader reader(buffer.symbols);
  EXPECT_EQ(reader.ReadQuantity(nullptr, nullptr, nullptr), VELMORA2_BAD_NUMBER);
  EXPECT_EQ(reader.ReadInteger(nullptr, nullptr, nullptr), VELMORA2_BAD_NUMBER);
  EXPECT_EQ(reader.ReadInteger("", nullptr, nullptr), VELMORA2_OK);
  EXPECT_EQ(buffer.symbols.Length(), 0);
}

TEST(AppendNumberWord, TheGeminateTakesTheLastMoraAndPassesItsAccentBack) {
  struct Case {
    const char* word;
    int accent;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"ju--", 1, {kJu, kAccent, kSmallTsu}},   // the mark before -- stays
      {"ju--", 2, {kJu, kAccent, kSmallTsu}},   // the mark was placed before --
      {"Haku", 2, {kHya, kAccent, kSmallTsu}},  // ひゃ'っ: ku loses the accent to Ha
      {"Haku", 0, {kHya, kSmallTsu}},
  };
  for (const Case& c : cases) {
    SymbolBuffer buffer;
    NumberReader reader(buffer.symbols);
    EXPECT_EQ(reader.AppendNumberWord(c.word, nullptr, nullptr, c.accent, true), VELMORA2_OK);
    EXPECT_EQ(buffer.Codes(), c.codes) << c.word << " " << c.accent;
  }
}

TEST(AppendNumberWord, OneAccentIndexRunsOverWordUnitAndCounter) {
  struct Case {
    int accent;
    std::vector<int> codes;
  };
  // ni ma xx ho xx: the index counts on from word to unit to counter; the
  // mark goes before xx.
  const Case cases[] = {
      {0, {kNi, kMa, kNasal, kHo, kNasal}},
      {1, {kNi, kAccent, kMa, kNasal, kHo, kNasal}},
      {2, {kNi, kMa, kAccent, kNasal, kHo, kNasal}},
      {3, {kNi, kMa, kAccent, kNasal, kHo, kNasal}},
      {4, {kNi, kMa, kNasal, kHo, kAccent, kNasal}},
      {5, {kNi, kMa, kNasal, kHo, kAccent, kNasal}},
      {6, {kNi, kMa, kNasal, kHo, kNasal}},
  };
  for (const Case& c : cases) {
    SymbolBuffer buffer;
    NumberReader reader(buffer.symbols);
    EXPECT_EQ(reader.AppendNumberWord("ni", "maxx", "hoxx", c.accent, false), VELMORA2_OK);
    EXPECT_EQ(buffer.Codes(), c.codes) << c.accent;
  }
}

TEST(AppendSpelledWord, UsesTheHighestCodeOfASpellingAndRefusesUnknownOnes) {
  SymbolBuffer buffer;
  NumberReader reader(buffer.symbols);
  int count = 0;
  EXPECT_EQ(reader.AppendSpelledWord("cikugoga", 0, count), VELMORA2_OK);
  EXPECT_THAT(buffer.Codes(), ElementsAre(kCandidateChi, kCandidateKu, kCandidateGo, kCandidateGa));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(reader.AppendSpelledWord(nullptr, 1, count), VELMORA2_OK);
  EXPECT_EQ(reader.AppendSpelledWord("", 1, count), VELMORA2_OK);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(reader.AppendSpelledWord("bIka", 0, count), VELMORA2_BAD_NUMBER);
  EXPECT_EQ(reader.AppendSpelledWord("kak", 0, count), VELMORA2_BAD_NUMBER);
  EXPECT_THAT(buffer.Codes(), ElementsAre(kCandidateChi, kCandidateKu, kCandidateGo, kCandidateGa, kKa));
}

}  // namespace
}  // namespace velmora2

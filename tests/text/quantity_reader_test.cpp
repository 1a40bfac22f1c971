// Quantities (NUMK) without counters, seen as the codes they append before
// the rewriting passes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/symbol_buffer.h"
#include "tests/text/tag_text.h"
#include "text/number_reader.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::SymbolBuffer;

testing::TagResult ReadNumber(const std::string& value) {
  return testing::ReadTagText("<NUMK VAL=" + value + ">");
}

struct QuantityCase {
  const char* value;
  std::vector<int> codes;
};

void ExpectReadings(const std::vector<QuantityCase>& cases) {
  for (const QuantityCase& c : cases) {
    const testing::TagResult result = ReadNumber(c.value);
    EXPECT_EQ(result.status, VELMORA2_OK) << c.value;
    EXPECT_EQ(result.codes, c.codes) << c.value;
  }
}

TEST(ReadQuantity, ReadsWordsWithUnitsAndJoinsTens) {
  ExpectReadings({
      {"15", {123, 1, 152, 193}},                   // じゅ'うご
      {"51", {193, 123, 152, 11, 184, 1}},          // ごじゅういち'
      {"600", {48, 151, 131, 173, 1}},              // ろっぴゃく'
      {"12345", {11, 184, 39, 1, 150,               // ii ci ma ' xx
                 7,                                 // 、
                 31, 23, 1, 150, 4,                 // ni se ' xx /
                 20, 1, 150, 127, 173, 4,           // sa ' xx Ba ku /
                 82, 1, 150, 123, 152, 4,           // yo ' xx ju -- /
                 193, 1}},                          // go '
      {"10000000", {11, 151, 23, 150, 39, 1, 150}},  // いっせんま'ん
      {"1000000000000", {11, 1, 151, 96, 152}},     // い'っちょう
      {"100000000", {11, 184, 1, 14, 173}},         // いち'おく
      // Zero groups append nothing but are still followed by "、".
      {"100000001", {11, 184, 1, 14, 173, 7, 7, 11, 184, 1}},
  });
}

TEST(ReadQuantity, ZeroAndDecimalParts) {
  ExpectReadings({
      {"0", {47, 1, 152}},                          // れ'い
      {"1.5", {11, 1, 151, 26, 150, 5, 193, 1}},    // い'ってん ; ご'
      {".5", {47, 1, 152, 26, 150, 5, 193, 1}},     // れ'いてん ; ご'
      {"00.5", {5, 193, 1}},
      {"0.0", {47, 1, 152, 26, 150, 5, 62, 1, 48}},
      // The decimal point reads through class T: にいてん, ごおてん, はってん,
      // じゅってん; よん stays.
      {"2.5", {31, 1, 152, 26, 150, 5, 193, 1}},
      {"5.5", {193, 1, 152, 26, 150, 5, 193, 1}},
      {"8.5", {35, 1, 151, 26, 150, 5, 193, 1}},
      {"10.5", {123, 1, 151, 26, 150, 5, 193, 1}},
      {"4.5", {82, 1, 150, 26, 150, 5, 193, 1}},
      // The fractional part is a digit string, "." and "-" included.
      {"1.25", {11, 1, 151, 26, 150, 5, 31, 152, 193, 1, 152}},
      {"3.1.2", {20, 1, 150, 26, 150, 5, 11, 184, 1, 26, 150, 5, 31, 1}},
      {"3.", {20, 1, 150, 26, 150, 5}},
  });
}

TEST(ReadQuantity, ValuesOfZerosAppendOnlyTheMarksOfTheirZeroGroups) {
  ExpectReadings({
      {"00", {}},
      {"000", {}},
      {"0000", {}},
      // Every group before the last is followed by "、", also a group of
      // zeros.
      {"00000", {7}},
      {"0000000000000000", {7, 7, 7}},
      {"000000000000000000000", {7, 7, 7}},
  });
}

TEST(ReadQuantity, TensAndTheJoiningOfTwoWords) {
  ExpectReadings({
      {"10", {123, 1, 152}},                        // じゅ'う
      {"11", {123, 152, 11, 184, 1}},               // じゅういち'
      {"13", {123, 1, 152, 20, 150}},               // じゅ'うさん
      {"19", {123, 152, 84, 1, 152}},               // じゅうきゅ'う
      {"21", {31, 1, 123, 152, 4, 11, 184, 1}},     // に'じゅう / いち'
      {"20", {31, 1, 123, 152}},
      {"53", {193, 123, 152, 20, 150}},             // ごじゅうさん, no accent
      {"65", {48, 173, 123, 152, 193, 1}},          // ろくじゅうご'
      {"88", {35, 184, 123, 152, 35, 184, 1}},      // はちじゅうはち'
      {"75", {30, 30, 1, 123, 152, 4, 193, 1}},     // なな'じゅう / ご'
      // 15 is moved only at the end of the number.
      {"115", {101, 173, 1, 4, 123, 1, 152, 193}},  // ひゃく' / じゅ'うご
      {"150000", {123, 152, 193, 39, 1, 150}},      // じゅうごま'ん
      {"1500", {23, 1, 150, 4, 193, 101, 173, 1}},  // せ'ん / ごひゃく'
  });
}

TEST(ReadQuantity, LargeUnits) {
  ExpectReadings({
      {"10000", {11, 184, 39, 1, 150}},             // いちま'ん
      {"20000", {31, 39, 1, 150}},                  // にま'ん
      {"30000000", {20, 150, 62, 150, 39, 1, 150}},  // さんぜんま'ん
      {"200000000", {31, 1, 14, 173}},              // に'おく
      {"2000000000000", {31, 1, 96, 152}},          // に'ちょう: the word keeps its accent
      {"8000000000000", {35, 1, 151, 96, 152}},     // は'っちょう
      {"10000000000000", {123, 1, 151, 96, 152}},   // じゅ'っちょう
      {"1000000000000000", {11, 151, 23, 150, 96, 152}},  // いっせんちょう
      {"1000100000000", {11, 1, 151, 96, 152, 7, 11, 184, 1, 14, 173}},  // い'っちょう、いち'おく
      {"100010000", {11, 184, 1, 14, 173, 7, 11, 184, 39, 1, 150}},      // いち'おく、いちま'ん
  });
}

TEST(ReadQuantity, OnlyTheLastSixteenCharactersAreRead) {
  const std::vector<int> fifteen = {7, 7, 7, 123, 1, 152, 193};
  EXPECT_EQ(ReadNumber("0000000000000015").codes, fifteen);
  EXPECT_EQ(ReadNumber("70000000000000015").codes, fifteen);
  EXPECT_EQ(ReadNumber("a0000000000000015").codes, fifteen);
  EXPECT_EQ(ReadNumber("a0000000000000015").status, VELMORA2_OK);
  // With the last sixteen all zeros, four "、" and no counter.
  const testing::TagResult allZero = testing::ReadTagText("<NUMK VAL=10000000000000000 COUNTER=ホン>");
  EXPECT_EQ(allZero.status, VELMORA2_OK);
  EXPECT_THAT(allZero.codes, ElementsAre(7, 7, 7, 7));
}

TEST(ReadQuantity, ANonDigitFailsWhenItsGroupIsReached) {
  EXPECT_EQ(ReadNumber("12a4").status, VELMORA2_NOT_A_DIGIT);
  EXPECT_THAT(ReadNumber("12a4").codes, IsEmpty());
  // The group in front is read and followed by "、" before the next fails.
  const testing::TagResult later = ReadNumber("20000x");
  EXPECT_EQ(later.status, VELMORA2_NOT_A_DIGIT);
  EXPECT_THAT(later.codes, ElementsAre(31, 123, 152, 39, 1, 150, 7));  // にじゅうま'ん、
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
      {"ju--", 1, {123, 1, 151}},     // the mark before -- stays
      {"ju--", 2, {123, 1, 151}},     // the mark was placed before --
      {"Haku", 2, {101, 1, 151}},     // ひゃ'っ: ku loses the accent to Ha
      {"Haku", 0, {101, 151}},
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
      {0, {31, 39, 150, 38, 150}},
      {1, {31, 1, 39, 150, 38, 150}},
      {2, {31, 39, 1, 150, 38, 150}},
      {3, {31, 39, 1, 150, 38, 150}},
      {4, {31, 39, 150, 38, 1, 150}},
      {5, {31, 39, 150, 38, 1, 150}},
      {6, {31, 39, 150, 38, 150}},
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
  EXPECT_THAT(buffer.Codes(), ElementsAre(184, 173, 193, 189));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(reader.AppendSpelledWord(nullptr, 1, count), VELMORA2_OK);
  EXPECT_EQ(reader.AppendSpelledWord("", 1, count), VELMORA2_OK);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(reader.AppendSpelledWord("bIka", 0, count), VELMORA2_BAD_NUMBER);
  EXPECT_EQ(reader.AppendSpelledWord("kak", 0, count), VELMORA2_BAD_NUMBER);
  EXPECT_THAT(buffer.Codes(), ElementsAre(184, 173, 193, 189, 15));
}

}  // namespace
}  // namespace velmora2

// Digit strings (NUM), seen as the codes they append before the rewriting
// passes.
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

testing::TagResult ReadDigits(const std::string& value) {
  return testing::ReadTagText("<NUM VAL=" + value + ">");
}

// The hyphen and the point split the value into 03, 1234 and 5, and each group is divided by its
// own length. That is why 1234 becomes two pairs with code 4 between them while the final 5 is
// read alone.
TEST(ReadDigitString, ReadsAPhoneNumberWithAHyphenAndADecimalPoint) {
  const testing::TagResult result = ReadDigits("03-1234.5");
  EXPECT_EQ(result.status, VELMORA2_OK);
  EXPECT_THAT(result.codes, ElementsAreArray({
                                62, 48, 20, 1, 150,   // ze ro sa ' xx
                                7,                    // 、
                                11, 184, 31, 1, 152,  // ii ci ni ' --
                                4,                    // /
                                20, 150, 82, 1, 150,  // sa xx yo ' xx
                                26, 150, 5,           // te xx ;
                                193, 1,               // go '
                            }));
}

// The accent, code 1, falls in the only digit of a single and in the second digit of a pair or a
// triple. In 806 it therefore lies inside the 0 (62, 1, 48), and the 6 after it has none. Its
// place within the digit varies: after the first code for 7, but after the second for a lone 1.
TEST(ReadDigitString, ReadsAloneInPairsAndInTriples) {
  struct Case {
    const char* value;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"7", {30, 1, 30}},
      {"77", {30, 30, 30, 1, 30}},
      {"777", {30, 30, 30, 1, 30, 30, 30}},
      // Read alone, 2 and 5 are one mora; in a pair they take a long vowel.
      {"5", {193, 1}},
      {"55", {193, 152, 193, 1, 152}},
      {"2", {31, 1}},
      {"22", {31, 152, 31, 1, 152}},
      {"0", {62, 1, 48}},
      {"1", {11, 184, 1}},
      {"9", {84, 1, 152}},
      {"69", {48, 173, 84, 1, 152}},
      {"806", {35, 184, 62, 1, 48, 48, 173}},
  };
  for (const Case& c : cases) {
    const testing::TagResult result = ReadDigits(c.value);
    EXPECT_EQ(result.status, VELMORA2_OK) << c.value;
    EXPECT_EQ(result.codes, c.codes) << c.value;
  }
}

// The marks between the pieces of a run, by its length.
TEST(ReadDigitString, GroupsARunByItsLength) {
  // Zeros show where each piece begins and ends: an accented zero is 62, 1, 48 and a plain one 62,
  // 48, so the three pieces differ in length (3, 5 and 7 codes) and in where the accent lies.
  const std::vector<int> one = {62, 1, 48};
  const std::vector<int> pair = {62, 48, 62, 1, 48};
  const std::vector<int> triple = {62, 48, 62, 1, 48, 62, 48};
  // d: a digit alone; p: a pair; t: a triple; "/" and "," for "、": the
  // marks.
  const char* patterns[] = {
      "d", "p", "t", "p/p", "p/t", "p/p,p", "p/p,t", "p/p,p/p", "p/p,p/t", "p/p,p/p,p",
  };
  // Four digits at a time are split off as two pairs while more than five remain, which leaves a
  // tail of two to five and no stray single digit. Length 7 is four and a triple, "p/p,t": 5 + 1 +
  // 5 + 1 + 7 = 19 codes.
  for (int length = 1; length <= 10; ++length) {
    std::vector<int> expected;
    const std::string pattern = patterns[length - 1];
    for (char piece : pattern) {
      switch (piece) {
        case 'd': expected.insert(expected.end(), one.begin(), one.end()); break;
        case 'p': expected.insert(expected.end(), pair.begin(), pair.end()); break;
        case 't': expected.insert(expected.end(), triple.begin(), triple.end()); break;
        case '/': expected.push_back(4); break;
        default: expected.push_back(7); break;
      }
    }
    const testing::TagResult result = ReadDigits(std::string(static_cast<std::size_t>(length), '0'));
    EXPECT_EQ(result.status, VELMORA2_OK) << length;
    EXPECT_EQ(result.codes, expected) << length << " digits";
  }
}

// Empty groups add no codes and are no error, so each separator appends its own codes even at
// either end of the value or next to another separator.
TEST(ReadDigitString, SeparatorsAppendTheirCodesAroundEmptyGroups) {
  EXPECT_THAT(ReadDigits("-").codes, ElementsAre(7));
  EXPECT_THAT(ReadDigits(".").codes, ElementsAre(26, 150, 5));
  EXPECT_THAT(ReadDigits("1..2").codes,
              ElementsAre(11, 184, 1, 26, 150, 5, 26, 150, 5, 31, 1));
  EXPECT_THAT(ReadDigits("-7-").codes, ElementsAre(7, 30, 1, 30, 7));
}

TEST(ReadDigitString, EmptyValueAppendsNothingAndAnAbsentOneFails) {
  const testing::TagResult empty = ReadDigits("");
  EXPECT_EQ(empty.status, VELMORA2_OK);
  EXPECT_THAT(empty.codes, IsEmpty());

  // ReadDigits always writes a VAL, so the null value is passed to the reader directly. Unlike an
  // empty string, null is an error.
  SymbolBuffer buffer;
  NumberReader reader(buffer.symbols);
  EXPECT_EQ(reader.ReadDigitString(nullptr), VELMORA2_BAD_NUMBER);
  EXPECT_EQ(buffer.symbols.Length(), 0);
}

// In "12a4" the valid 1 and 2 leave no codes, so a group's characters are checked before its first
// piece is appended. Groups are handled one after another, though, so a bad later group does not
// undo the earlier ones.
TEST(ReadDigitString, ANonDigitFailsItsGroupBeforeAnythingOfItIsAppended) {
  const testing::TagResult first = ReadDigits("12a4");
  EXPECT_EQ(first.status, VELMORA2_NOT_A_DIGIT);
  EXPECT_THAT(first.codes, IsEmpty());
  // The earlier group and its separator stay.
  const testing::TagResult second = ReadDigits("12-3a");
  EXPECT_EQ(second.status, VELMORA2_NOT_A_DIGIT);
  EXPECT_THAT(second.codes, ElementsAre(11, 184, 31, 1, 152, 7));
  EXPECT_EQ(ReadDigits("1+2").status, VELMORA2_NOT_A_DIGIT);
  EXPECT_EQ(ReadDigits("０").status, VELMORA2_NOT_A_DIGIT);  // full-width
}

// After nineteen steps 81 digits leave five, which end the group as a pair, code 4 and a triple: 5
// + 1 + 7 = 13 codes. With 82 digits six are left, which forces a twentieth step of 5 + 1 + 5 + 1
// = 12 codes. Unlike a non-digit, this failure leaves codes of its own group behind.
TEST(ReadDigitString, AGroupHoldsAtMost81Digits) {
  // 81 digits: nineteen steps of four (twelve codes each for zeros), then
  // a pair, "/" and a triple.
  const testing::TagResult longest = ReadDigits(std::string(81, '0'));
  EXPECT_EQ(longest.status, VELMORA2_OK);
  EXPECT_EQ(longest.codes.size(), 19u * 12u + 13u);
  // 82 digits: the twentieth step is appended, then the group fails.
  const testing::TagResult tooLong = ReadDigits(std::string(82, '0'));
  EXPECT_EQ(tooLong.status, VELMORA2_BAD_NUMBER);
  EXPECT_EQ(tooLong.codes.size(), 20u * 12u);
  // The limit holds for each group, not for the whole value.
  EXPECT_EQ(ReadDigits(std::string(81, '1') + "-" + std::string(81, '2')).status, VELMORA2_OK);
}

TEST(ReadDigitString, AFullSymbolStringFailsWith200) {
  SymbolBuffer buffer;
  // Leaves room for two codes, while a lone 7 needs three (30, 1, 30). The string ends up full, so
  // the codes that fitted are not taken back.
  for (int i = 0; i < SymbolString::kCapacity - 2; ++i) ASSERT_EQ(buffer.symbols.Push(10), 0);
  NumberReader reader(buffer.symbols);
  char value[] = "7";
  EXPECT_EQ(reader.ReadDigitString(value), VELMORA2_TEXT_TOO_LONG);
  EXPECT_EQ(buffer.symbols.Length(), SymbolString::kCapacity);
  EXPECT_TRUE(buffer.GuardIntact());
}

TEST(AppendDigitCodes, AdvancesPastTheDigitsUsedAndAppendsTheMark) {
  SymbolBuffer buffer;
  NumberReader reader(buffer.symbols);
  const char digits[] = "123456";
  const char* p = digits;
  EXPECT_EQ(reader.AppendDigitCodes(2, p, 4), VELMORA2_OK);
  EXPECT_EQ(p, digits + 2);
  EXPECT_EQ(reader.AppendDigitCodes(3, p, 0), VELMORA2_OK);
  EXPECT_EQ(p, digits + 5);
  // A count of 0 uses no digits but still appends its mark, whereas a mark of 0 appends nothing.
  // The 7 in the expected codes therefore comes from this call alone, between 345 and 6.
  EXPECT_EQ(reader.AppendDigitCodes(0, p, 7), VELMORA2_OK);
  EXPECT_EQ(p, digits + 5);
  EXPECT_EQ(reader.AppendDigitCodes(1, p, 0), VELMORA2_OK);
  EXPECT_EQ(p, digits + 6);
  EXPECT_EQ(buffer.Codes(), (std::vector<int>{11, 184, 31, 1, 152, 4,            // 12 /
                                              20, 150, 82, 1, 150, 193, 152,     // 345
                                              7,                                 // 、
                                              48, 173, 1}));                     // 6
}

}  // namespace
}  // namespace velmora2

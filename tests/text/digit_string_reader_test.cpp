// Digit strings (NUM), seen as the codes they append before the rewriting
// passes.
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

// An empty value still gives the tag a VAL, so the null case below has to call NumberReader
// directly.
testing::TagResult ReadDigits(const std::string& value) {
  return testing::ReadTagText("<NUM VAL=" + value + ">");
}

// The separators cut the value into the groups 03, 1234 and 5; the middle one splits again into
// the pairs 12 and 34.
TEST(ReadDigitString, ReadsAPhoneNumberWithAHyphenAndADecimalPoint) {
  const testing::TagResult result = ReadDigits("03-1234.5");
  EXPECT_EQ(result.status, VELMORA2_OK);
  EXPECT_THAT(result.codes, ElementsAreArray({
                                kZe, kRo, kSa, kAccent, kNasal,              // ze ro sa ' xx
                                kTouten,                                     // 、
                                kI, kCandidateChi, kNi, kAccent, kLongMark,  // ii ci ni ' --
                                kSlash,                                      // /
                                kSa, kNasal, kYo, kAccent, kNasal,           // sa xx yo ' xx
                                kTe, kNasal, kSemicolon,                     // te xx ;
                                kCandidateGo, kAccent,                       // go '
                            }));
}

TEST(ReadDigitString, ReadsAloneInPairsAndInTriples) {
  // The accent falls on the last digit of a pair and the middle digit of a triple: in 806 it
  // follows ze, and the 6 gets none.
  testing::ExpectReadings({
      {"7", {kNa, kAccent, kNa}},
      {"77", {kNa, kNa, kNa, kAccent, kNa}},
      {"777", {kNa, kNa, kNa, kAccent, kNa, kNa, kNa}},
      // Read alone, 2 and 5 are one mora; in a pair they take a long vowel.
      {"5", {kCandidateGo, kAccent}},
      {"55", {kCandidateGo, kLongMark, kCandidateGo, kAccent, kLongMark}},
      {"2", {kNi, kAccent}},
      {"22", {kNi, kLongMark, kNi, kAccent, kLongMark}},
      {"0", {kZe, kAccent, kRo}},
      {"1", {kI, kCandidateChi, kAccent}},
      {"9", {kKyu, kAccent, kLongMark}},
      {"69", {kRo, kCandidateKu, kKyu, kAccent, kLongMark}},
      {"806", {kHa, kCandidateChi, kZe, kAccent, kRo, kRo, kCandidateKu}},
  }, ReadDigits);
}

// The marks between the pieces of a run, by its length.
TEST(ReadDigitString, GroupsARunByItsLength) {
  // Zeros make the pieces easy to tell apart: a digit alone gives three codes, a pair five and a
  // triple seven.
  const std::vector<int> one = {kZe, kAccent, kRo};
  const std::vector<int> pair = {kZe, kRo, kZe, kAccent, kRo};
  const std::vector<int> triple = {kZe, kRo, kZe, kAccent, kRo, kZe, kRo};
  // d: a digit alone; p: a pair; t: a triple; "/" and "," for "、": the
  // marks.
  const char* patterns[] = {
      "d", "p", "t", "p/p", "p/t", "p/p,p", "p/p,t", "p/p,p/p", "p/p,p/t", "p/p,p/p,p",
  };
  // Pairs are taken from the front, and a triple only when three digits are left, so seven zeros
  // give p/p,t. patterns needs one entry for each length tried here.
  for (int length = 1; length <= 10; ++length) {
    std::vector<int> expected;
    const std::string pattern = patterns[length - 1];
    for (char piece : pattern) {
      switch (piece) {
        case 'd': expected.insert(expected.end(), one.begin(), one.end()); break;
        case 'p': expected.insert(expected.end(), pair.begin(), pair.end()); break;
        case 't': expected.insert(expected.end(), triple.begin(), triple.end()); break;
        case '/': expected.push_back(kSlash); break;
        // Stands for the comma, but a mistyped letter in patterns would land here too.
        default: expected.push_back(kTouten); break;
      }
    }
    const testing::TagResult result = ReadDigits(std::string(static_cast<std::size_t>(length), '0'));
    EXPECT_EQ(result.status, VELMORA2_OK) << length;
    EXPECT_EQ(result.codes, expected) << length << " digits";
  }
}

TEST(ReadDigitString, SeparatorsAppendTheirCodesAroundEmptyGroups) {
  // An empty group adds nothing: in 1..2 the codes of the two points follow each other directly.
  EXPECT_THAT(ReadDigits("-").codes, ElementsAre(kTouten));
  EXPECT_THAT(ReadDigits(".").codes, ElementsAre(kTe, kNasal, kSemicolon));
  EXPECT_THAT(ReadDigits("1..2").codes,
              ElementsAre(kI, kCandidateChi, kAccent, kTe, kNasal, kSemicolon, kTe, kNasal, kSemicolon, kNi, kAccent));
  EXPECT_THAT(ReadDigits("-7-").codes, ElementsAre(kTouten, kNa, kAccent, kNa, kTouten));
}

TEST(ReadDigitString, EmptyValueAppendsNothingAndAnAbsentOneFails) {
  const testing::TagResult empty = ReadDigits("");
  EXPECT_EQ(empty.status, VELMORA2_OK);
  EXPECT_THAT(empty.codes, IsEmpty());

  SymbolBuffer buffer;
  NumberReader reader(buffer.symbols);
  // Null is an error, while an empty string is a valid value without digits. The length check
  // shows that the null call appended nothing.
  EXPECT_EQ(reader.ReadDigitString(nullptr), VELMORA2_BAD_NUMBER);
  EXPECT_EQ(buffer.symbols.Length(), 0);
}

TEST(ReadDigitString, ANonDigitFailsItsGroupBeforeAnythingOfItIsAppended) {
  // 1 and 2 are valid, yet no code appears, so the whole group has to be checked before its first
  // code is pushed.
  const testing::TagResult first = ReadDigits("12a4");
  EXPECT_EQ(first.status, VELMORA2_NOT_A_DIGIT);
  EXPECT_THAT(first.codes, IsEmpty());
  // The earlier group and its separator stay.
  const testing::TagResult second = ReadDigits("12-3a");
  EXPECT_EQ(second.status, VELMORA2_NOT_A_DIGIT);
  EXPECT_THAT(second.codes, ElementsAre(kI, kCandidateChi, kNi, kAccent, kLongMark, kTouten));
  // A plus sign is no separator, so it belongs to the group and fails it.
  EXPECT_EQ(ReadDigits("1+2").status, VELMORA2_NOT_A_DIGIT);
  EXPECT_EQ(ReadDigits("０").status, VELMORA2_NOT_A_DIGIT);  // full-width
}

TEST(ReadDigitString, AGroupHoldsAtMost81Digits) {
  // 81 digits: nineteen steps of four (twelve codes each for zeros), then
  // a pair, "/" and a triple.
  const testing::TagResult longest = ReadDigits(std::string(81, '0'));
  EXPECT_EQ(longest.status, VELMORA2_OK);
  // Nineteen steps use 76 digits. The other five give 5 codes for the pair, 1 for the slash and 7
  // for the triple: 228 + 13 = 241.
  EXPECT_EQ(longest.codes.size(), 19u * 12u + 13u);
  // 82 digits: the twentieth step is appended, then the group fails.
  const testing::TagResult tooLong = ReadDigits(std::string(82, '0'));
  EXPECT_EQ(tooLong.status, VELMORA2_BAD_NUMBER);
  // Unlike a bad digit, the excess length shows only after 80 digits are read: their 240 codes
  // stay and the last two digits add none.
  EXPECT_EQ(tooLong.codes.size(), 20u * 12u);
  // The limit holds for each group, not for the whole value.
  EXPECT_EQ(ReadDigits(std::string(81, '1') + "-" + std::string(81, '2')).status, VELMORA2_OK);
}

TEST(ReadDigitString, AFullSymbolStringFailsWith200) {
  SymbolBuffer buffer;
  // Leaves room for two codes, one fewer than 7 needs (na, accent, na). Those two are stored, so
  // the string is exactly full when the third is refused.
  for (int i = 0; i < SymbolString::kCapacity - 2; ++i) ASSERT_EQ(buffer.symbols.Push(kA), 0);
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
  // The call moves p past the digits it uses, then appends the mark given by its code: 4 is the
  // slash, 7 the touten, 0 none.
  EXPECT_EQ(reader.AppendDigitCodes(2, p, 4), VELMORA2_OK);
  EXPECT_EQ(p, digits + 2);
  EXPECT_EQ(reader.AppendDigitCodes(3, p, 0), VELMORA2_OK);
  EXPECT_EQ(p, digits + 5);
  // With a count of zero only the mark is appended and p stays.
  EXPECT_EQ(reader.AppendDigitCodes(0, p, 7), VELMORA2_OK);
  EXPECT_EQ(p, digits + 5);
  EXPECT_EQ(reader.AppendDigitCodes(1, p, 0), VELMORA2_OK);
  EXPECT_EQ(p, digits + 6);
  EXPECT_EQ(buffer.Codes(), (std::vector<int>{kI, kCandidateChi, kNi, kAccent, kLongMark, kSlash,          // 12 /
                                              kSa, kNasal, kYo, kAccent, kNasal, kCandidateGo, kLongMark,  // 345
                                              kTouten,                                                     // 、
                                              kRo, kCandidateKu, kAccent}));                               // 6
}

}  // namespace
}  // namespace velmora2

#include "text/tag_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/symbol_buffer.h"
#include "tests/support/symbol_codes.h"
#include "tests/support/tag_text.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using namespace testing::codes;

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ReadKana;
using testing::ReadTagText;

// The reading of the digits 0123: ze ro ii ' ci / ni -- sa ' xx.
const std::vector<int> k0123 = {kZe, kRo, kI, kAccent, kCandidateChi, kSlash, kNi, kLongMark, kSa, kAccent, kNasal};

TEST(NextToken, SkipsSeparatorsCutsTheTokenAndEndsWithAnEmptyToken) {
  char text[] = " ,ab=\t\"c\"\n d  ";
  char* position = nullptr;
  EXPECT_EQ(NextToken(nullptr, &position), nullptr);

  char* token = NextToken(text, &position);
  EXPECT_STREQ(token, "ab");
  EXPECT_EQ(token, text + 2);
  EXPECT_EQ(position, text + 5);
  EXPECT_EQ(text[4], '\0');

  EXPECT_STREQ(NextToken(nullptr, &position), "\"c\"");
  EXPECT_STREQ(NextToken(nullptr, &position), "d");
  // Only separators are left: one empty token at the end of the text, then
  // none.
  token = NextToken(nullptr, &position);
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(token, text + sizeof text - 1);
  EXPECT_EQ(position, nullptr);
  EXPECT_EQ(NextToken(nullptr, &position), nullptr);
}

TEST(NextToken, ATokenThatRunsToTheEndLeavesNoPosition) {
  char text[] = "abc";
  char* position = text;
  EXPECT_STREQ(NextToken(text, &position), "abc");
  EXPECT_EQ(position, nullptr);
}

TEST(CompareNoCase, IgnoresTheCaseOfAsciiLettersOnly) {
  EXPECT_EQ(CompareNoCase("VAL", "val"), 0);
  EXPECT_EQ(CompareNoCase("CoUnTeR", "counter"), 0);
  EXPECT_EQ(CompareNoCase("", ""), 0);
  EXPECT_NE(CompareNoCase("VAL", "VALX"), 0);
  EXPECT_NE(CompareNoCase("VALX", "VAL"), 0);
  EXPECT_NE(CompareNoCase("VAL", ""), 0);
  // "[" and "{" are not letters: they differ, although they lie 32 apart
  // like "A" and "a".
  EXPECT_NE(CompareNoCase("[", "{"), 0);
  // Shift-JIS bytes compare unchanged: full-width Ａ (82 60) is not ａ (82 81).
  EXPECT_NE(CompareNoCase("\x82\x60", "\x82\x81"), 0);
  EXPECT_EQ(CompareNoCase("\x82\x60", "\x82\x60"), 0);
}

TEST(FindAttribute, TheFirstMatchingNameCounts) {
  char n0[] = "Mode", n1[] = "val", n2[] = "VAL";
  char v0[] = "x", v1[] = "1", v2[] = "2";
  char* names[] = {n0, n1, n2};
  char* values[] = {v0, v1, v2};
  EXPECT_EQ(FindAttribute("VAL", names, values, 3), v1);
  EXPECT_EQ(FindAttribute("MODE", names, values, 3), v0);
  EXPECT_EQ(FindAttribute("COUNTER", names, values, 3), nullptr);
  // Only `count` pairs are looked at.
  EXPECT_EQ(FindAttribute("VAL", names, values, 1), nullptr);
}

TEST(ReadTag, AttributeNamesIgnoreCaseAndSeparatorsAreInterchangeable) {
  for (const char* tag : {"<NUM VAL=0123>", "<NUM val=0123>", "<NUM Val = 0123>",
                          "<NUM VAL 0123>", "<NUM VAL,0123>", "<NUM  VAL=0123>",
                          "<NUM\tVAL=\n0123>", "<NUM VAL=\"0123\">", "< NUM VAL=0123>",
                          "<NUM MODE=x COUNTER=y VAL=0123>"}) {
    const testing::TagResult result = ReadTagText(tag);
    EXPECT_EQ(result.status, VELMORA2_OK) << tag;
    EXPECT_EQ(result.codes, k0123) << tag;
    EXPECT_EQ(result.consumed, static_cast<int>(std::string(tag).size())) << tag;
  }
}

TEST(ReadTag, CutsTheTagInPlace) {
  // Every separator that ends a token, the ">" and a closing quote become
  // zero bytes; an opening quote stays where it was.
  const testing::TagResult plain = ReadTagText("<NUM VAL=12>ア");
  EXPECT_EQ(plain.bytes, std::string("<NUM\0VAL\00012\0\x83\x41\0", 15));
  const testing::TagResult quoted = ReadTagText("<NUM  VAL=\"12\">");
  EXPECT_EQ(quoted.bytes, std::string("<NUM\0 VAL\0\"12\0\0\0", 16));
  // The number reader cuts the value further, at "." and "-".
  const testing::TagResult cut = ReadTagText("<NUM VAL=1-2.3>");
  EXPECT_EQ(cut.bytes, std::string("<NUM\0VAL\0001\0002\0003\0\0", 16));
}

TEST(ReadTag, RefusesMalformedTagsWith106) {
  for (const char* tag : {
           "<num VAL=0123>",     // tag names compare exactly
           "<Num VAL=0123>",
           "<NUMX VAL=1>",
           "<FOO VAL=1>",
           "<>",     // an empty name
           "<NUM>",  // no VAL
           "<NUMK>",
           "<NUM VALUE=1>",
           "<NUM VAL>",      // a name without a value
           "<NUM VAL=12 >",  // a separator before ">" makes an empty name
           "<NUM VAL=12,>",
           "<NUM VAL=1 ア>",                 // "ア" is a name without a value
           "<NUM VAL=\"01 23\">",           // the space splits the quoted value
           "<NUMK A=1 B=2 C=3 D=4 VAL=5>",  // only four pairs are read
       }) {
    const testing::TagResult result = ReadTagText(tag);
    EXPECT_EQ(result.status, VELMORA2_BAD_TAG) << tag;
    EXPECT_THAT(result.codes, IsEmpty()) << tag;
    // The ">" was found, so the length is known.
    EXPECT_EQ(result.consumed, static_cast<int>(testing::Sjis(tag).size())) << tag;
  }
}

TEST(ReadTag, WithoutAClosingBracketFailsWith107) {
  for (const char* tag : {"<NUM VAL=12", "<NUM VAL=12 アイウ", "<", "<NUM VAL=\n12\t"}) {
    const testing::TagResult result = ReadTagText(tag);
    EXPECT_EQ(result.status, VELMORA2_UNCLOSED_TAG) << tag;
    EXPECT_EQ(result.consumed, -1) << tag;
    EXPECT_EQ(result.bytes, testing::Sjis(tag) + '\0') << tag;
  }
}

TEST(ReadTag, ReadsTheFirstOfRepeatedNamesAndOnlyFourPairs) {
  EXPECT_THAT(ReadTagText("<NUMK VAL=3 VAL=4>").codes, ElementsAre(20, 150));  // さん
  EXPECT_THAT(ReadTagText("<NUMK A=1 B=2 C=3 VAL=5>").codes, ElementsAre(193, 1));
  // Whatever follows the fourth pair is not read, not even a name without
  // a value.
  EXPECT_EQ(ReadTagText("<NUMK VAL=5 B=2 C=3 D=4 E>").status, VELMORA2_OK);
}

TEST(ReadTag, QuotesAroundAValueAreRemoved) {
  EXPECT_EQ(ReadTagText("<NUM VAL=\"0123>").codes, k0123);
  EXPECT_EQ(ReadTagText("<NUM VAL=0123\">").codes, k0123);
  // A lone quote or a pair of quotes leaves an empty value, which reads as
  // nothing.
  for (const char* tag : {"<NUM VAL=\">", "<NUM VAL=\"\">"}) {
    const testing::TagResult result = ReadTagText(tag);
    EXPECT_EQ(result.status, VELMORA2_OK) << tag;
    EXPECT_THAT(result.codes, IsEmpty()) << tag;
  }
}

TEST(ReadTag, AnEmptyValueIsPresent) {
  const testing::TagResult result = ReadTagText("<NUM VAL=>");
  EXPECT_EQ(result.status, VELMORA2_OK);
  EXPECT_THAT(result.codes, IsEmpty());
  EXPECT_EQ(ReadTagText("<NUMK VAL=>").status, VELMORA2_OK);
}

TEST(ReadTag, PassesTheNumberReadersStatusOn) {
  EXPECT_EQ(ReadTagText("<NUM VAL=12a4>").status, VELMORA2_NOT_A_DIGIT);
  EXPECT_EQ(ReadTagText("<NUM VAL=" + std::string(81, '1') + ">").status, VELMORA2_OK);
  EXPECT_EQ(ReadTagText("<NUM VAL=" + std::string(82, '1') + ">").status, VELMORA2_BAD_NUMBER);
  EXPECT_EQ(ReadTagText("<NUMK VAL=1x>").status, VELMORA2_NOT_A_DIGIT);
  EXPECT_EQ(ReadTagText("<NUMK VAL=3 COUNTER=abc>").status, VELMORA2_BAD_TAG);
  EXPECT_EQ(ReadTagText("<NUMK VAL=3.5 COUNTER=abc>").status, VELMORA2_UNKNOWN_CHARACTER);
}

// Through the reader of the whole text: reading goes on right after the
// ">", and the rewriting passes see the tag's codes like any others.
TEST(ReadTag, ReadingContinuesAfterTheTag) {
  const testing::ReadResult digits = ReadKana("<NUM VAL=1>ア");
  EXPECT_EQ(digits.status, VELMORA2_OK);
  EXPECT_THAT(digits.codes, ElementsAre(11, 92, 1, 10));  // ii ci ' a; ci stays voiced
  const testing::ReadResult quantity = ReadKana("ア<NUMK VAL=3>イ");
  EXPECT_EQ(quantity.status, VELMORA2_OK);
  EXPECT_THAT(quantity.codes, ElementsAre(10, 20, 201, 11));  // a sa xg i
  // A tag may hold spaces; the space after it still ends reading.
  const testing::ReadResult spaced = ReadKana("<NUM  VAL = 7> ア");
  EXPECT_EQ(spaced.status, VELMORA2_OK);
  EXPECT_THAT(spaced.codes, ElementsAre(30, 1, 30));
  EXPECT_EQ(ReadKana("ア<NUM VAL=12").status, VELMORA2_UNCLOSED_TAG);
  EXPECT_EQ(ReadKana("ア<NUM VAL=1 ア>").status, VELMORA2_BAD_TAG);
}

}  // namespace
}  // namespace velmora2

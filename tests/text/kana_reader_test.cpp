/*
 * Checks how Shift_JIS text becomes symbol codes, in two layers. LookupKana matches one table row
 * at the start of a text and reports its code and byte length. ReadPhoneticText clears the symbol
 * string and fills it until the text stops, a piece is unknown or the string is full; a "<" goes
 * to the tag reader, and the rewriting passes follow only after a successful read. Sjis and
 * ReadKana convert UTF-8 literals first, while ReadSjis takes bytes as they are.
 */
#include "text/kana_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/sjis.h"
#include "tests/support/symbol_buffer.h"
#include "tests/support/symbol_codes.h"
#include "text/kana_table.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using namespace testing::codes;

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ReadKana;
using testing::ReadSjis;
using testing::Sjis;
using testing::SymbolBuffer;

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

TEST(LookupKana, EveryRowIsFoundByItsOwnText) {
  // Fails when a row is hidden by another, for instance by a shorter one that matches its
  // beginning, or when two rows share a text but not a code.
  for (int i = 0; i < kKanaRowCount; ++i) {
    const KanaRow& row = kKanaTable[i];
    int consumed = -1;
    EXPECT_EQ(LookupKana(row.text, &consumed), row.code) << "row " << i;
    EXPECT_EQ(consumed, static_cast<int>(std::string(row.text).size())) << "row " << i;
  }
}

TEST(LookupKana, TakesTheLongestRowAndOnlyItsBytes) {
  struct Case {
    const char* utf8;
    int code;
    int consumed;
  };
  // Lengths are in bytes, two for a full-width character: _スィ is 1 + 2 + 2 = 5 and must beat _ス
  // with 3. In キャア the ア is left for the next lookup.
  const Case cases[] = {
      {"キャア", kKya, 4},  {"キ゜ャ", kNgya, 6}, {"キ゜", kNgi, 4},  {"キア", kKi, 2},
      {"_スィ", kDevoicedSi, 5},  {"_ス", kDevoicedSu, 3},   {"スィ", kSi, 4},   {"ーア", kLongMark, 2},
      {"－", kLongMark, 2},     {"?ア", kQuestion, 1},     {"ヲ", kO, 2},     {"を", kO, 2},
  };
  for (const Case& c : cases) {
    const std::string text = Sjis(c.utf8);
    int consumed = -1;
    EXPECT_EQ(LookupKana(text.c_str(), &consumed), c.code) << c.utf8;
    EXPECT_EQ(consumed, c.consumed) << c.utf8;
  }
}

TEST(LookupKana, NoMatchLeavesConsumedAlone) {
  // None of these begins with a row: ャ counts only behind a kana it combines with, _ only before a
  // kana that has a devoiced row, and \x83 is just the first byte of a pair.
  const std::vector<std::string> texts = {
      "", Sjis("ャ"), Sjis("_カ"), Sjis("ヴ"), Sjis("ぁ"), "_", "a", "\x7f", "\x83", "<", " ",
  };
  for (const std::string& text : texts) {
    int consumed = -1;
    EXPECT_EQ(LookupKana(text.c_str(), &consumed), 0) << '"' << text << '"';
    EXPECT_EQ(consumed, -1) << '"' << text << '"';
  }
  int consumed = -1;
  EXPECT_EQ(LookupKana(nullptr, &consumed), 0);
  EXPECT_EQ(consumed, -1);
}

TEST(ReadPhoneticText, ReadsKatakanaHiraganaAndMarks) {
  EXPECT_THAT(ReadKana("アイウ").codes, ElementsAre(10, 11, 12));
  EXPECT_THAT(ReadKana("あいう").codes, ElementsAre(10, 11, 12));
  EXPECT_THAT(ReadKana("キャ").codes, ElementsAre(83));
  EXPECT_THAT(ReadKana("カ'サ。").codes, ElementsAre(15, 1, 20, 8));
  // Some marks share a code and others do not: 。 and . are both 8, both question marks are 9, but
  // , is 6 and 、 is 7.
  EXPECT_THAT(ReadKana("ア&イ+ウ/エ;オ,カ、キ。ク？ケ.コ?").codes,
              ElementsAre(10, 2, 11, 3, 12, 4, 13, 5, 14, 6, 15, 7, 16, 8, 17, 9, 18, 8, 19, 9));
  EXPECT_EQ(ReadKana("アイウ").status, VELMORA2_OK);
}

TEST(ReadPhoneticText, StopsAtTheFirstByteUpTo0x20) {
  const std::vector<std::string> texts = {
      Sjis("ア イ"), Sjis("ア\tイ"), Sjis("ア\nイ"), Sjis("ア\rイ"), Sjis("ア") + "\x01" + Sjis("イ"),
      Sjis("ア ャ"),     // what follows the stop is not looked at
      Sjis("ア <NUM"),  // nor is a tag behind it
  };
  for (const std::string& text : texts) {
    const testing::ReadResult result = ReadSjis(text);
    // OK rather than an error proves the stop: reading on, ャ would give
    // VELMORA2_UNKNOWN_CHARACTER.
    EXPECT_EQ(result.status, VELMORA2_OK);
    EXPECT_THAT(result.codes, ElementsAre(10));
  }
}

TEST(ReadPhoneticText, TextStartingWithASpaceGivesAnEmptyString) {
  const testing::ReadResult result = ReadKana(" アイ");
  // Leading blanks are not skipped, so the アイ behind the space is dropped without an error.
  EXPECT_EQ(result.status, VELMORA2_OK);
  EXPECT_THAT(result.codes, IsEmpty());
  EXPECT_THAT(ReadSjis("").codes, IsEmpty());
}

TEST(ReadPhoneticText, ClearsTheStringFirst) {
  SymbolBuffer buffer;
  // These two codes must be gone afterwards: unlike AppendKanaText, the call replaces what the
  // string holds.
  buffer.symbols.Push(kKa);
  buffer.symbols.Push(kKi);
  char text[] = "\x83\x41";  // ア
  EXPECT_EQ(ReadPhoneticText(text, buffer.symbols), VELMORA2_OK);
  EXPECT_THAT(buffer.Codes(), ElementsAre(10));
}

TEST(ReadPhoneticText, UnknownPiecesFailWith105) {
  const char* texts[] = {"ャ", "_カ", "ア_カ", "ヴ", "アa", "ア_", "ゐ", "ｱ"};
  for (const char* utf8 : texts) EXPECT_EQ(ReadKana(utf8).status, VELMORA2_UNKNOWN_CHARACTER) << utf8;
  EXPECT_EQ(ReadSjis(Sjis("ア") + "\x83").status, VELMORA2_UNKNOWN_CHARACTER) << "a lone lead byte";
  EXPECT_EQ(ReadSjis("\x7f").status, VELMORA2_UNKNOWN_CHARACTER);
}

TEST(ReadPhoneticText, HoldsAt2047Symbols) {
  const testing::ReadResult fits = ReadKana(Repeat("ア", SymbolString::kCapacity));
  EXPECT_EQ(fits.status, VELMORA2_OK);
  EXPECT_EQ(fits.codes.size(), static_cast<std::size_t>(SymbolString::kCapacity));

  EXPECT_EQ(ReadKana(Repeat("ア", SymbolString::kCapacity + 1)).status, VELMORA2_TEXT_TOO_LONG);
  EXPECT_EQ(ReadKana(Repeat("ア", SymbolString::kCapacity) + "。").status, VELMORA2_TEXT_TOO_LONG);
  // The string is already full, but the space ends the text before the extra ア asks for room.
  EXPECT_EQ(ReadKana(Repeat("ア", SymbolString::kCapacity) + " ア").status, VELMORA2_OK);
}

// After a failure the string holds what was read up to it, not yet settled
// by the rewriting passes: the candidates 172 (き) and 189 (が) are still there.
TEST(ReadPhoneticText, FailureSkipsTheRewritingPasses) {
  const testing::ReadResult unknown = ReadKana("きたがャ");
  EXPECT_EQ(unknown.status, VELMORA2_UNKNOWN_CHARACTER);
  EXPECT_THAT(unknown.codes, ElementsAre(172, 25, 189));

  const testing::ReadResult full = ReadKana(Repeat("き", SymbolString::kCapacity + 1));
  EXPECT_EQ(full.status, VELMORA2_TEXT_TOO_LONG);
  // ASSERT, since front() and back() on an empty vector are undefined.
  ASSERT_EQ(full.codes.size(), static_cast<std::size_t>(SymbolString::kCapacity));
  EXPECT_EQ(full.codes.front(), kCandidateKi);
  EXPECT_EQ(full.codes.back(), kCandidateKi);

  const testing::ReadResult tag = ReadKana("きた<X>");
  EXPECT_EQ(tag.status, VELMORA2_BAD_TAG);
  EXPECT_THAT(tag.codes, ElementsAre(172, 25));
}

// Every "<" goes to the tag reader, and its status comes back unchanged.
// None of these tags has a name the tag reader knows.
TEST(ReadPhoneticText, TagStatusTravelsUpUnchanged) {
  struct Case {
    const char* utf8;
    // The codes of what stands before the tag; nothing behind it is read once the tag fails.
    std::vector<int> before;
  };
  const Case cases[] = {
      {"<X>", {}},
      {"<>アイ", {}},
      {"ア<num VAL=1>イ", {kA}},
      {"アイ'<X>", {kA, kI, kAccent}},
      {"ア、<NAME A=1>", {kA, kTouten}},
  };
  for (const Case& c : cases) {
    const testing::ReadResult result = ReadKana(c.utf8);
    EXPECT_EQ(result.status, VELMORA2_BAD_TAG) << c.utf8;
    EXPECT_EQ(result.codes, c.before) << c.utf8;
  }
}

// Reading kana and marks never writes into the text; only the tag reader may.
TEST(ReadPhoneticText, LeavesTheTextOfKanaAndMarksAsItWas) {
  const char* texts[] = {"か'さ。", "ア イ", "アャ", "_キきー"};
  for (const char* utf8 : texts) {
    const std::string original = Sjis(utf8);
    std::vector<char> text(original.begin(), original.end());
    text.push_back('\0');
    SymbolBuffer buffer;
    // The status is ignored because アャ fails, and the text has to stay intact then too.
    ReadPhoneticText(text.data(), buffer.symbols);
    // Compares the terminator as well, and would catch a zero written over the space in ア イ.
    EXPECT_EQ(std::string(text.data(), text.size()), original + '\0') << utf8;
  }
}

}  // namespace
}  // namespace velmora2

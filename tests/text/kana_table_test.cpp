/*
 * Compares the compiled kana table with a second, readable copy of it. The copy, kRuns, is written
 * in UTF-8; ExpectedRows expands it to one Shift-JIS text and code per row, and the main test
 * compares the two row by row. That is only as good as the converter, so one test pins its bytes
 * for easily confused characters. The last two tests need no copy: they check the padding and code
 * range of the rows, and the row order on which a longest-match search depends.
 */
#include "text/kana_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/sjis.h"

namespace velmora2 {
namespace {

using testing::Sjis;

// The KanaTable in UTF-8, as runs of consecutive rows: the first row of the
// run, its texts and its codes.
struct KanaRun {
  // Must equal the number of texts in all runs before this one, so a row added or removed shifts
  // the value in every later run.
  int firstRow;
  // Separated by spaces and paired by position with the codes: the third text belongs to the third
  // code.
  const char* texts;
  const char* codes;
};

// Single kana come before the combinations they begin, such as キ in row 7 and キャ in row 75.
// Hiragana mostly repeat the katakana codes, but get their own from 172 to 197 where katakana
// offer two spellings: キ is 16 and _キ is 153, while き is 172; ガ is 54 and カ゜ is 49, while が is
// 189. The marks close the table, with row 306 as the last.
const KanaRun kRuns[] = {
    {0, "ア イ ウ エ オ ヲ", "10 11 12 13 14 14"},
    {6, "カ キ ク ケ コ", "15 16 17 18 19"},
    {11, "サ ス スィ セ ソ", "20 21 22 23 24"},
    {16, "タ テ ト ティ トゥ", "25 26 27 28 29"},
    {21, "ナ ニ ヌ ネ ノ", "30 31 32 33 34"},
    {26, "ハ ヒ ヘ ホ", "35 36 37 38"},
    {30, "マ ミ ム メ モ", "39 40 41 42 43"},
    {35, "ラ リ ル レ ロ", "44 45 46 47 48"},
    {40, "カ゜ キ゜ ク゜ ケ゜ コ゜", "49 50 51 52 53"},
    {45, "ガ ギ グ ゲ ゴ", "54 55 56 57 58"},
    {50, "ザ ズ ズィ ゼ ゾ", "59 60 61 62 63"},
    {55, "ダ デ ド ディ ドゥ", "64 65 66 67 68"},
    {60, "バ ビ ブ ベ ボ", "69 70 71 72 73"},
    {65, "パ ピ プ ペ ポ", "74 75 76 77 78"},
    {70, "ヤ ユ イェ ヨ", "79 80 81 82"},
    {74, "キャ キュ キェ キョ", "83 84 85 86"},
    {78, "シ シャ シュ シェ ショ", "87 88 89 90 91"},
    {83, "チ チャ チュ チェ チョ", "92 93 94 95 96"},
    {88, "ニャ ニュ ニェ ニョ", "97 98 99 100"},
    {92, "ヒャ ヒュ ヒェ ヒョ", "101 102 103 104"},
    {96, "ミャ ミュ ミェ ミョ", "105 106 107 108"},
    {100, "リャ リュ リェ リョ", "109 110 111 112"},
    {104, "キ゜ャ キ゜ュ キ゜ェ キ゜ョ", "113 114 115 116"},
    {108, "ギャ ギュ ギェ ギョ", "117 118 119 120"},
    {112, "ジ ジャ ジュ ジェ ジョ", "121 122 123 124 125"},
    {117, "デュ", "126"},
    {118, "ビャ ビュ ビェ ビョ", "127 128 129 130"},
    {122, "ピャ ピュ ピェ ピョ", "131 132 133 134"},
    {126, "テュ", "135"},
    {127, "ワ ウィ ウェ ウォ", "136 137 138 139"},
    {131, "ツ ツァ ツィ ツェ ツォ", "140 141 142 143 144"},
    {136, "フ ファ フィ フェ フォ", "145 146 147 148 149"},
    {141, "ン ッ －", "150 151 152"},
    {144, "_キ _ク _ス _スィ _ティ _トゥ", "153 154 155 156 157 158"},
    {150, "_ヒ _フ _ピ _プ _シ _シュ", "159 160 161 162 163 164"},
    {156, "_チ _チュ _ツ _ツィ _フィ", "165 166 167 168 169"},
    {161, "あ い う え お を", "10 11 12 13 14 14"},
    {167, "か き く け こ", "15 172 173 18 19"},
    {172, "さ す すぃ せ そ", "20 174 175 23 24"},
    {177, "た て と てぃ とぅ", "25 26 27 176 177"},
    {182, "な に ぬ ね の", "30 31 32 33 34"},
    {187, "は ひ へ ほ", "35 178 37 38"},
    {191, "ま み む め も", "39 40 41 42 43"},
    {196, "ら り る れ ろ", "44 45 46 47 48"},
    {201, "が ぎ ぐ げ ご", "189 190 191 192 193"},
    {206, "ざ ず ずぃ ぜ ぞ", "59 60 61 62 63"},
    {211, "だ で ど でぃ どぅ", "64 65 66 67 68"},
    {216, "ば び ぶ べ ぼ", "69 70 71 72 73"},
    {221, "ぱ ぴ ぷ ぺ ぽ", "74 180 181 77 78"},
    {226, "や ゆ いぇ よ", "79 80 81 82"},
    {230, "きゃ きゅ きぇ きょ", "83 84 85 86"},
    {234, "し しゃ しゅ しぇ しょ", "182 88 183 90 91"},
    {239, "ち ちゃ ちゅ ちぇ ちょ", "184 93 185 95 96"},
    {244, "にゃ にゅ にぇ にょ", "97 98 99 100"},
    {248, "ひゃ ひゅ ひぇ ひょ", "101 102 103 104"},
    {252, "みゃ みゅ みぇ みょ", "105 106 107 108"},
    {256, "りゃ りゅ りぇ りょ", "109 110 111 112"},
    {260, "ぎゃ ぎゅ ぎぇ ぎょ", "194 195 196 197"},
    {264, "じ じゃ じゅ じぇ じょ", "121 122 123 124 125"},
    {269, "でゅ", "126"},
    {270, "びゃ びゅ びぇ びょ", "127 128 129 130"},
    {274, "ぴゃ ぴゅ ぴぇ ぴょ", "131 132 133 134"},
    {278, "てゅ", "135"},
    {279, "わ うぃ うぇ うぉ", "136 137 138 139"},
    {283, "つ つぁ つぃ つぇ つぉ", "186 141 187 143 144"},
    {288, "ふ ふぁ ふぃ ふぇ ふぉ", "179 146 188 148 149"},
    {293, "ん っ ー", "150 151 152"},
    {296, "' & + / ; , 、 。 ？ . ?", "1 2 3 4 5 6 7 8 9 8 9"},
};

struct ExpectedRow {
  std::string text;  // Shift-JIS
  int code;
};

// Walks the texts and codes of each run in step. The checks are EXPECT and not ASSERT, because a
// fatal assertion can only be used in a function that returns void.
std::vector<ExpectedRow> ExpectedRows() {
  std::vector<ExpectedRow> rows;
  for (const KanaRun& run : kRuns) {
    // The first run has six texts, so the second must start at row 6. A kana left out or doubled
    // is reported at the next run instead of as a long list of shifted rows.
    EXPECT_EQ(static_cast<int>(rows.size()), run.firstRow) << "runs must follow each other";
    std::istringstream texts(run.texts);
    std::istringstream codes(run.codes);
    std::string text;
    int code = 0;
    while (texts >> text) {
      EXPECT_TRUE(codes >> code) << "run at row " << run.firstRow << " lacks a code";
      rows.push_back(ExpectedRow{Sjis(text), code});
    }
    // All texts are used up here, so one more successful extraction means the run lists more codes
    // than texts.
    EXPECT_FALSE(codes >> code) << "run at row " << run.firstRow << " has a code too many";
  }
  return rows;
}

// The length is bounded by the array, so a text that filled it without a terminating zero would
// not be read past its end.
std::string RowText(const KanaRow& row) { return std::string(row.text, strnlen(row.text, sizeof row.text)); }

// Each byte gets a space in front, so ア comes out as " 83 41" and the messages need none before
// it. The loop variable is unsigned because a signed 0x83 would turn negative and print as a long
// run of f digits.
std::string Hex(const std::string& bytes) {
  std::ostringstream out;
  out << std::hex;
  for (unsigned char b : bytes) out << ' ' << static_cast<int>(b);
  return out.str();
}

TEST(KanaTable, TheConverterGivesTheCodePage932Bytes) {
  // The bytes the table must hold for the characters that are easy to
  // confuse; the comparison below relies on the converter agreeing.
  EXPECT_EQ(Sjis("゜"), "\x81\x4b");
  EXPECT_EQ(Sjis("ー"), "\x81\x5b");
  // The full-width hyphen is a character on which converters for Shift-JIS and code page 932 can
  // differ, and the table has it in row 143, next to the long vowel mark's code.
  EXPECT_EQ(Sjis("－"), "\x81\x7c");
  EXPECT_EQ(Sjis("、"), "\x81\x41");
  EXPECT_EQ(Sjis("。"), "\x81\x42");
  EXPECT_EQ(Sjis("？"), "\x81\x48");
  EXPECT_EQ(Sjis("ア"), "\x83\x41");
}

TEST(KanaTable, EveryRowMatchesItsKanaAndCode) {
  const std::vector<ExpectedRow> expected = ExpectedRows();
  // Ends the test on a mismatch, since the loop indexes the expected rows by the table's row
  // count.
  ASSERT_EQ(static_cast<int>(expected.size()), kKanaRowCount);
  for (int i = 0; i < kKanaRowCount; ++i) {
    const KanaRow& row = kKanaTable[i];
    const std::string text = RowText(row);
    EXPECT_EQ(text, expected[static_cast<std::size_t>(i)].text)
        << "row " << i << ":" << Hex(text) << " instead of" << Hex(expected[static_cast<std::size_t>(i)].text);
    EXPECT_EQ(row.code, expected[static_cast<std::size_t>(i)].code) << "row " << i;
  }
}

TEST(KanaTable, RowsAreNonEmptyPaddedWithZerosAndCarryACode) {
  for (int i = 0; i < kKanaRowCount; ++i) {
    const KanaRow& row = kKanaTable[i];
    const std::size_t length = strnlen(row.text, sizeof row.text);
    EXPECT_GE(length, 1u) << "row " << i;
    // Three two-byte characters, as in キ゜ャ, make the longest text.
    EXPECT_LE(length, 6u) << "row " << i;
    for (std::size_t k = length; k < sizeof row.text; ++k) EXPECT_EQ(row.text[k], '\0') << "row " << i;
    // LookupKana returns 0 for no match, so a row with that code could not be told from a failed
    // lookup.
    EXPECT_NE(row.code, 0) << "row " << i;
    EXPECT_LT(row.code, 204) << "row " << i;
  }
}

// A search from the last row to the first finds the longest match only if no
// row is a prefix of a row before it.
TEST(KanaTable, NoRowIsAPrefixOfAnEarlierRow) {
  // If キ stood behind キャ, a search from the end would meet キ first and split キャ into キ and an
  // unknown ャ.
  for (int later = 0; later < kKanaRowCount; ++later) {
    const std::string prefix = RowText(kKanaTable[later]);
    for (int earlier = 0; earlier < later; ++earlier) {
      const std::string text = RowText(kKanaTable[earlier]);
      // compare() cuts the range at the end of the earlier text, so a shorter one such as キ
      // against キャ counts as different and passes. Two equal texts give 0, so duplicates fail as
      // well.
      EXPECT_NE(text.compare(0, prefix.size(), prefix), 0)
          << "row " << later << " is a prefix of row " << earlier;
    }
  }
}

}  // namespace
}  // namespace velmora2

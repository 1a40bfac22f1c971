// The small units: UTF-8, character folding, morae and respelling, letter
// names, Shift-JIS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/character_folding.h"
#include "frontend/kana.h"
#include "frontend/latin.h"
#include "frontend/shift_jis.h"
#include "frontend/utf8.h"

namespace velmora2 {
namespace frontend {
namespace {

// Decodes, folds and keeps only the character values, dropping the source ranges. Input that is
// not valid UTF-8 fails the test but does not stop it.
std::u32string Folded(const std::string& utf8) {
  std::vector<CodePoint> points;
  std::size_t bad = 0;
  EXPECT_TRUE(DecodeUtf8(utf8.data(), utf8.size(), points, bad));
  std::u32string out;
  for (const CodePoint& point : FoldCharacters(points)) out.push_back(point.value);
  return out;
}

TEST(CharacterFolding, FullWidthHalfWidthAndDecomposedForms) {
  EXPECT_EQ(Folded("ＡＢＣ１２３！"), U"ABC123!");
  // キ has no half-voiced form: its mark stays, as the full-width mark.
  EXPECT_EQ(Folded("ｶﾞｷﾟﾊﾟｳﾞｧ"), U"ガキ゜パヴァ");
  EXPECT_EQ(Folded("ﾃｨｰ｡"), U"ティー。");
  EXPECT_EQ(Folded("か\u3099は\u309a"), U"がぱ");
  EXPECT_EQ(Folded("\u3000"), U" ");
}

TEST(CharacterFolding, KeepsTheSourceRange) {
  // In bytes, a is 0, the half-width ｶ is 1 to 3, its mark 4 to 6 and b is 7. Four code points
  // fold into three, and `end` is one past the last byte.
  const std::string text = "aｶﾞb";
  std::vector<CodePoint> points;
  std::size_t bad = 0;
  ASSERT_TRUE(DecodeUtf8(text.data(), text.size(), points, bad));
  const std::vector<CodePoint> folded = FoldCharacters(points);
  ASSERT_EQ(folded.size(), 3u);
  EXPECT_EQ(folded[1].value, U'ガ');
  EXPECT_EQ(folded[1].begin, 1u);
  EXPECT_EQ(folded[1].end, 7u);  // the kana and its voicing mark
  EXPECT_EQ(folded[2].begin, 7u);
}

TEST(Morae, SplitIntoWhatTheEngineSays) {
  struct Case {
    std::u32string kana;
    std::vector<std::u32string> morae;
    bool respelled;
  };
  // The flag reports a changed sound spelling, not a change of script: ふぁいる becomes katakana and
  // stays false, while ヴ turned into ブ, or a small ェ split off as エ, sets it.
  const Case cases[] = {
      {U"キャンプ", {U"キャ", U"ン", U"プ"}, false},
      {U"ティーシャツ", {U"ティ", U"ー", U"シャ", U"ツ"}, false},
      {U"ふぁいる", {U"ファ", U"イ", U"ル"}, false},
      {U"ヴァイオリン", {U"バ", U"イ", U"オ", U"リ", U"ン"}, true},
      {U"ヴ", {U"ブ"}, true},
      {U"フュージョン", {U"ヒュ", U"ー", U"ジョ", U"ン"}, true},
      {U"クァルテット", {U"ク", U"ア", U"ル", U"テ", U"ッ", U"ト"}, true},
      {U"ヂヅ", {U"ジ", U"ズ"}, true},
      {U"ネェ", {U"ネ", U"エ"}, true},
      {U"ヶ", {U"ケ"}, true},
      {U"ウォッカ", {U"ウォ", U"ッ", U"カ"}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::u32string> morae;
    bool respelled = false;
    EXPECT_TRUE(SplitMorae(c.kana, morae, respelled));
    EXPECT_EQ(morae, c.morae) << ToUtf8(c.kana);
    EXPECT_EQ(respelled, c.respelled) << ToUtf8(c.kana);
  }
  std::vector<std::u32string> morae;
  bool respelled = false;
  // A character that is not kana makes the result false, yet the kana on both sides of it are
  // still split.
  EXPECT_FALSE(SplitMorae(U"ア漢イ", morae, respelled));
  EXPECT_EQ(morae, (std::vector<std::u32string>{U"ア", U"イ"}));
}

TEST(LetterNames, AcronymsTakeTheNucleusOnTheLastLetter) {
  std::vector<std::u32string> morae;
  int accent = 0;
  ASSERT_TRUE(SpellLetters(U"NHK", morae, accent));
  std::u32string joined;
  for (const auto& mora : morae) joined += mora;
  EXPECT_EQ(joined, U"エヌエイチケー");
  // The morae are エ, ヌ, エ, イ, チ, ケ, ー, so the last letter begins at mora 6.
  EXPECT_EQ(accent, 6);  // ケ
  morae.clear();
  ASSERT_TRUE(SpellLetters(U"ｗ", morae, accent));
  // One letter can give several morae: リュ counts as one and the long mark as another, four in all.
  // The full-width lower-case form is accepted too.
  EXPECT_EQ(morae, (std::vector<std::u32string>{U"ダ", U"ブ", U"リュ", U"ー"}));
  EXPECT_EQ(accent, 1);
  morae.clear();
  EXPECT_FALSE(SpellLetters(U"123", morae, accent));
}

TEST(ShiftJis, TheNotationsCharacters) {
  std::string out;
  ASSERT_TRUE(NotationToShiftJis("あんアヴンミムー、。？<NUMK VAL=1>'/", out));
  EXPECT_EQ(out,
            "\x82\xa0\x82\xf1\x83\x41\x83\x94\x83\x93\x83\x7e\x83\x80\x81\x5b\x81\x41\x81\x42\x81\x48"
            "<NUMK VAL=1>'/");
  // 漢 has a Shift-JIS code, but the notation has no kanji, so the conversion refuses it.
  EXPECT_FALSE(NotationToShiftJis("漢", out));
}

}  // namespace
}  // namespace frontend
}  // namespace velmora2

// The four rewriting passes, seen through ReadPhoneticText (which runs them
// in order after reading) and, for codes that kana cannot produce, directly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/symbol_buffer.h"
#include "text/assimilation_pass.h"
#include "text/devoicing_pass.h"
#include "text/long_vowel_pass.h"
#include "text/nasal_g_pass.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::ReadKana;
using testing::SymbolBuffer;

struct PassCase {
  const char* kana;  // UTF-8
  std::vector<int> codes;
};

void ExpectReadings(const std::vector<PassCase>& cases) {
  for (const PassCase& c : cases) {
    const testing::ReadResult result = ReadKana(c.kana);
    EXPECT_EQ(result.status, VELMORA2_OK) << c.kana;
    EXPECT_EQ(result.codes, c.codes) << c.kana;
  }
}

void RunAllPasses(SymbolString& symbols) {
  ChooseNasalG(symbols);
  ResolveDevoicing(symbols);
  ResolveLongVowels(symbols);
  AssimilateNasalAndGeminate(symbols);
}

TEST(ChooseNasalG, PlainAtTheStartAndAfterBoundaryMarksNasalElsewhere) {
  ExpectReadings({
      {"が", {54}},
      {"あが", {10, 49}},
      {"、が", {7, 54}},
      {"'が", {1, 49}},
      {"ア'が", {10, 1, 49}},
      {"ぎぐげご", {55, 51, 52, 53}},
      {"ぎゃ", {117}},
      {"あぎゃぎゅぎぇぎょ", {10, 113, 114, 115, 116}},
      {"_キが", {153, 49}},
      {"ががが", {54, 49, 49}},
      {"ガ", {54}},    // katakana is read as written
      {"アガ", {10, 54}},
      {"カ゜", {49}},
  });
}

TEST(ChooseNasalG, EveryBoundaryMarkRestartsThePlainG) {
  ExpectReadings({
      {"ア&が", {10, 2, 54}},  {"ア+が", {10, 3, 54}}, {"ア/が", {10, 4, 54}},
      {"ア;が", {10, 5, 54}},  {"ア,が", {10, 6, 54}}, {"ア、が", {10, 7, 54}},
      {"ア.が", {10, 8, 54}},  {"ア。が", {10, 8, 54}}, {"ア?が", {10, 9, 54}},
      {"ア？が", {10, 9, 54}},
  });
}

TEST(ResolveDevoicing, DevoicesBeforeAVoicelessConsonant) {
  ExpectReadings({
      {"きた", {153, 25}},
      {"きし", {16, 87}},  // s and sh carry no voiceless flag
      {"きさ", {16, 20}},
      {"きは", {153, 35}},
      {"きひゃ", {16, 101}},  // hy carries no flag either
      {"きふぁ", {16, 146}},  // nor f
      {"きぱ", {153, 74}},
      {"きぴゃ", {153, 131}},
      {"きちゃ", {153, 93}},
      {"きつぁ", {153, 141}},
      {"きてゅ", {153, 135}},
      {"ききゃ", {153, 83}},
      {"きあ", {16, 10}},
      {"きっか", {16, 198, 15}},  // the geminate stands between
      {"きく", {153, 17}},  // a following candidate counts by its own row
      {"くし", {17, 87}},
      {"すか", {155, 15}},
      {"すぃか", {156, 15}},
      {"てぃか", {157, 15}},
      {"とぅか", {158, 15}},
      {"ひか", {159, 15}},
      {"ふか", {160, 15}},
      {"ぴか", {161, 15}},
      {"ぷか", {162, 15}},
      {"しか", {163, 15}},
      {"しゅか", {164, 15}},
      {"ちか", {165, 15}},
      {"ちゅか", {166, 15}},
      {"つか", {167, 15}},
      {"つぃか", {168, 15}},
      {"ふぃか", {169, 15}},
      {"キタ", {16, 25}},  // katakana is read as written
  });
}

TEST(ResolveDevoicing, NeverRightAfterADevoicedMora) {
  ExpectReadings({
      {"きき", {153, 16}},
      {"ききた", {153, 16, 25}},
      {"きききた", {153, 16, 153, 25}},
      {"_キきた", {153, 16, 25}},
      {"_キ'きた", {153, 1, 16, 25}},  // the accent mark is not the previous code
      {"_キ/きた", {153, 4, 153, 25}},  // but a boundary mark is
      {"き_キ", {16, 153}},  // the explicit devoiced mora carries no flag
  });
}

TEST(ResolveDevoicing, LooksPastMarksButNotPastCommas) {
  ExpectReadings({
      {"き'た", {153, 1, 25}},
      {"き/た", {153, 4, 25}},
      {"き&+;た", {153, 2, 3, 5, 25}},
      {"きく、", {153, 17, 7}},
      {"き、た", {16, 7, 25}},
      {"き,た", {16, 6, 25}},
      {"き'、た", {153, 1, 7, 25}},  // only the code right after counts
  });
}

TEST(ResolveDevoicing, BeforeASentenceEndOnlyAfterAnAccentedMora) {
  ExpectReadings({
      {"で'す。", {65, 1, 155, 8}},
      {"です。", {65, 21, 8}},
      {"で'す.", {65, 1, 155, 8}},
      {"で'す?", {65, 1, 155, 9}},
      {"で'す？", {65, 1, 155, 9}},
      {"です?", {65, 21, 9}},
      {"'です。", {1, 65, 21, 8}},      // the accent mark precedes every mora
      {"で'す'。", {65, 1, 21, 1, 8}},  // the latest accent mark counts
      {"す。", {21, 8}},                // no mora before it
      {"'す。", {1, 21, 8}},
      {"ア'、です。", {10, 1, 7, 65, 21, 8}},  // the accent belongs to the last phrase
      {"ア'ア、アす。", {10, 1, 10, 7, 10, 21, 8}},
      {"ア'アす。", {10, 1, 10, 155, 8}},
  });
}

TEST(ResolveDevoicing, StaysVoicedAtTheEnd) {
  ExpectReadings({
      {"ます", {39, 21}},
      {"き", {16}},
      {"き'", {16, 1}},
      {"き/", {16, 4}},
  });
}

TEST(ResolveLongVowels, RepeatsTheVowelOfTheLastMora) {
  ExpectReadings({
      {"カー", {15, 10}},
      {"キー", {16, 11}},
      {"スー", {21, 12}},
      {"ケー", {18, 13}},
      {"コー", {19, 14}},
      {"カ－", {15, 10}},  // the katakana-block mark
      {"シャー", {88, 10}},
      {"カーー", {15, 10, 10}},
      {"カ'ー", {15, 1, 10}},
      {"ア、ー", {10, 7, 10}},
      {"きー", {16, 11}},  // the mark is no voiceless consonant
      {"_キー", {153, 170}},
      {"_スー", {155, 171}},
      {"_キーー", {153, 170, 170}},
  });
}

TEST(ResolveLongVowels, AfterANasalOrGeminateOrAtTheStart) {
  ExpectReadings({
      {"ンーバ", {201, 202, 69}},
      {"ンー", {201, 201}},
      {"ー", {198}},
      {"ーサ", {199, 20}},
      {"ッー", {198, 198}},
      {"ッーシ", {200, 200, 87}},
      {"'ー", {1, 198}},
  });
}

TEST(AssimilateNasalAndGeminate, GeminateTakesTheNextConsonant) {
  ExpectReadings({
      {"ッサ", {199, 20}},
      {"ッシ", {200, 87}},
      {"ッカ", {198, 15}},
      {"ッ", {198}},
      {"ッ_ス", {199, 155}},
      {"ッ_シ", {200, 163}},
      {"ッッサ", {199, 199, 20}},
      {"ッ、シ", {200, 7, 87}},
      {"ッ。", {198, 8}},
  });
}

TEST(AssimilateNasalAndGeminate, MoraicNasalByConsonantClass) {
  ExpectReadings({
      {"ン", {201}},      {"ンア", {201, 10}},   {"ンン", {201, 201}},
      {"ンバ", {202, 69}}, {"ンビャ", {202, 127}}, {"ンマ", {202, 39}},
      {"ンミャ", {202, 105}}, {"ンパ", {202, 74}}, {"ンピャ", {202, 131}},
      {"ンシ", {203, 87}}, {"ンサ", {203, 20}},   {"ンダ", {203, 64}},
      {"ンデュ", {203, 126}}, {"ンジ", {203, 121}}, {"ンナ", {203, 30}},
      {"ンニャ", {203, 97}}, {"ンラ", {203, 44}},  {"ンリャ", {203, 109}},
      {"ンタ", {203, 25}}, {"ンツ", {203, 140}},  {"ンテュ", {203, 135}},
      {"ンザ", {203, 59}}, {"ンチ", {201, 92}},   {"ンフ", {201, 145}},
      {"ンガ", {201, 54}}, {"ンギャ", {201, 117}}, {"ンカ゜", {201, 49}},
      {"ンハ", {201, 35}}, {"ンヒャ", {201, 101}}, {"ンカ", {201, 15}},
      {"ンキャ", {201, 83}}, {"ンワ", {201, 136}}, {"ンヤ", {201, 79}},
      {"ン_キ", {201, 153}}, {"ン_ス", {203, 155}}, {"ン_プ", {202, 162}},
  });
}

TEST(AssimilateNasalAndGeminate, LooksPastMarksAndGeminates) {
  ExpectReadings({
      {"ン、バ", {202, 7, 69}},
      {"ン'バ", {202, 1, 69}},
      {"ン。", {201, 8}},
      {"んっさ", {203, 199, 20}},
      {"んな", {203, 30}},
      {"んんな", {201, 203, 30}},
      {"ンッ", {201, 198}},
  });
}

TEST(RewritingPasses, AllFourTogether) {
  ExpectReadings({
      {"か'さ。", {15, 1, 20, 8}},
      {"がっこう", {54, 198, 19, 12}},
      {"しんぶん", {87, 202, 71, 201}},  // a moraic nasal is no voiceless consonant
      {"き'ぎょー", {16, 1, 116, 14}},
      {"ち'ーず", {92, 1, 11, 60}},
  });
}

TEST(RewritingPasses, AnEmptyStringStaysEmpty) {
  SymbolBuffer buffer;
  RunAllPasses(buffer.symbols);
  EXPECT_THAT(buffer.Codes(), IsEmpty());
  EXPECT_THAT(ReadKana("").codes, IsEmpty());
}

// Codes that number words can bring but kana cannot: the assimilated forms
// 198 to 203 neither set the vowel of a following long vowel mark nor the
// class that a moraic nasal or geminate before them takes.
TEST(RewritingPasses, AssimilatedFormsAreLookedPast) {
  SymbolBuffer buffer;
  for (int code : {10, 201, 152}) buffer.symbols.Push(code);
  ResolveLongVowels(buffer.symbols);
  EXPECT_THAT(buffer.Codes(), ElementsAre(10, 201, 10));

  buffer.symbols.Clear();
  for (int code : {150, 198, 69, 151, 199, 87}) buffer.symbols.Push(code);
  AssimilateNasalAndGeminate(buffer.symbols);
  EXPECT_THAT(buffer.Codes(), ElementsAre(202, 198, 69, 200, 199, 87));
}

TEST(RewritingPasses, StayWithinTheStringsLength) {
  SymbolBuffer buffer;
  const std::vector<int> codes = {10, 189, 172, 152, 150, 151};
  for (int code : codes) buffer.symbols.Push(code);
  // Erasing from the end leaves the bytes behind the string as they were.
  while (buffer.symbols.Length() > 1) buffer.symbols.Erase(buffer.symbols.Length() - 1);
  RunAllPasses(buffer.symbols);
  std::vector<int> bytes;
  for (int i = 0; i < static_cast<int>(codes.size()); ++i) bytes.push_back(buffer.Byte(i));
  EXPECT_THAT(bytes, ElementsAreArray(codes));
}

}  // namespace
}  // namespace velmora2

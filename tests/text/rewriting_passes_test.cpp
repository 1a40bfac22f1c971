// The four rewriting passes, seen through ReadPhoneticText (which runs them
// in order after reading) and, for codes that kana cannot produce, directly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/readings.h"
#include "tests/support/symbol_buffer.h"
#include "tests/support/symbol_codes.h"
#include "text/assimilation_pass.h"
#include "text/devoicing_pass.h"
#include "text/long_vowel_pass.h"
#include "text/nasal_g_pass.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using namespace testing::codes;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::ReadKana;
using testing::SymbolBuffer;

// Every kana text reads, passes done, to its codes.
void ExpectReadings(const std::vector<testing::Reading>& texts) { testing::ExpectReadings(texts, ReadKana); }

void RunAllPasses(SymbolString& symbols) {
  ChooseNasalG(symbols);
  ResolveDevoicing(symbols);
  ResolveLongVowels(symbols);
  AssimilateNasalAndGeminate(symbols);
}

TEST(ChooseNasalG, PlainAtTheStartAndAfterBoundaryMarksNasalElsewhere) {
  ExpectReadings({
      {"が", {kGa}},
      {"あが", {kA, kNga}},
      {"、が", {kTouten, kGa}},
      {"'が", {kAccent, kNga}},
      {"ア'が", {kA, kAccent, kNga}},
      {"ぎぐげご", {kGi, kNgu, kNge, kNgo}},
      {"ぎゃ", {kGya}},
      {"あぎゃぎゅぎぇぎょ", {kA, kNgya, kNgyu, kNgye, kNgyo}},
      {"_キが", {kDevoicedKi, kNga}},
      {"ががが", {kGa, kNga, kNga}},
      {"ガ", {kGa}},    // katakana is read as written
      {"アガ", {kA, kGa}},
      {"カ゜", {kNga}},
  });
}

TEST(ChooseNasalG, EveryBoundaryMarkRestartsThePlainG) {
  ExpectReadings({
      {"ア&が", {kA, kLink, kGa}},  {"ア+が", {kA, kJoin, kGa}}, {"ア/が", {kA, kSlash, kGa}},
      {"ア;が", {kA, kSemicolon, kGa}},  {"ア,が", {kA, kComma, kGa}}, {"ア、が", {kA, kTouten, kGa}},
      {"ア.が", {kA, kStop, kGa}},  {"ア。が", {kA, kStop, kGa}}, {"ア?が", {kA, kQuestion, kGa}},
      {"ア？が", {kA, kQuestion, kGa}},
  });
}

TEST(ResolveDevoicing, DevoicesBeforeAVoicelessConsonant) {
  ExpectReadings({
      {"きた", {kDevoicedKi, kTa}},
      {"きし", {kKi, kShi}},  // s and sh carry no voiceless flag
      {"きさ", {kKi, kSa}},
      {"きは", {kDevoicedKi, kHa}},
      {"きひゃ", {kKi, kHya}},  // hy carries no flag either
      {"きふぁ", {kKi, kFa}},   // nor f
      {"きぱ", {kDevoicedKi, kPa}},
      {"きぴゃ", {kDevoicedKi, kPya}},
      {"きちゃ", {kDevoicedKi, kCha}},
      {"きつぁ", {kDevoicedKi, kTsa}},
      {"きてゅ", {kDevoicedKi, kTyu}},
      {"ききゃ", {kDevoicedKi, kKya}},
      {"きあ", {kKi, kA}},
      {"きっか", {kKi, kSilentGeminate, kKa}},  // the geminate stands between
      {"きく", {kDevoicedKi, kKu}},            // a following candidate counts by its own row
      {"くし", {kKu, kShi}},
      {"すか", {kDevoicedSu, kKa}},
      {"すぃか", {kDevoicedSi, kKa}},
      {"てぃか", {kDevoicedTi, kKa}},
      {"とぅか", {kDevoicedTu, kKa}},
      {"ひか", {kDevoicedHi, kKa}},
      {"ふか", {kDevoicedFu, kKa}},
      {"ぴか", {kDevoicedPi, kKa}},
      {"ぷか", {kDevoicedPu, kKa}},
      {"しか", {kDevoicedShi, kKa}},
      {"しゅか", {kDevoicedShu, kKa}},
      {"ちか", {kDevoicedChi, kKa}},
      {"ちゅか", {kDevoicedChu, kKa}},
      {"つか", {kDevoicedTsu, kKa}},
      {"つぃか", {kDevoicedTsi, kKa}},
      {"ふぃか", {kDevoicedFi, kKa}},
      {"キタ", {kKi, kTa}},  // katakana is read as written
  });
}

TEST(ResolveDevoicing, NeverRightAfterADevoicedMora) {
  ExpectReadings({
      {"きき", {kDevoicedKi, kKi}},
      {"ききた", {kDevoicedKi, kKi, kTa}},
      {"きききた", {kDevoicedKi, kKi, kDevoicedKi, kTa}},
      {"_キきた", {kDevoicedKi, kKi, kTa}},
      {"_キ'きた", {kDevoicedKi, kAccent, kKi, kTa}},         // the accent mark is not the previous code
      {"_キ/きた", {kDevoicedKi, kSlash, kDevoicedKi, kTa}},  // but a boundary mark is
      {"き_キ", {kKi, kDevoicedKi}},                         // the explicit devoiced mora carries no flag
  });
}

TEST(ResolveDevoicing, LooksPastMarksButNotPastCommas) {
  ExpectReadings({
      {"き'た", {kDevoicedKi, kAccent, kTa}},
      {"き/た", {kDevoicedKi, kSlash, kTa}},
      {"き&+;た", {kDevoicedKi, kLink, kJoin, kSemicolon, kTa}},
      {"きく、", {kDevoicedKi, kKu, kTouten}},
      {"き、た", {kKi, kTouten, kTa}},
      {"き,た", {kKi, kComma, kTa}},
      {"き'、た", {kDevoicedKi, kAccent, kTouten, kTa}},  // only the code right after counts
  });
}

TEST(ResolveDevoicing, BeforeASentenceEndOnlyAfterAnAccentedMora) {
  ExpectReadings({
      {"で'す。", {kDe, kAccent, kDevoicedSu, kStop}},
      {"です。", {kDe, kSu, kStop}},
      {"で'す.", {kDe, kAccent, kDevoicedSu, kStop}},
      {"で'す?", {kDe, kAccent, kDevoicedSu, kQuestion}},
      {"で'す？", {kDe, kAccent, kDevoicedSu, kQuestion}},
      {"です?", {kDe, kSu, kQuestion}},
      {"'です。", {kAccent, kDe, kSu, kStop}},            // the accent mark precedes every mora
      {"で'す'。", {kDe, kAccent, kSu, kAccent, kStop}},  // the latest accent mark counts
      {"す。", {kSu, kStop}},                            // no mora before it
      {"'す。", {kAccent, kSu, kStop}},
      {"ア'、です。", {kA, kAccent, kTouten, kDe, kSu, kStop}},  // the accent belongs to the last phrase
      {"ア'ア、アす。", {kA, kAccent, kA, kTouten, kA, kSu, kStop}},
      {"ア'アす。", {kA, kAccent, kA, kDevoicedSu, kStop}},
  });
}

TEST(ResolveDevoicing, StaysVoicedAtTheEnd) {
  ExpectReadings({
      {"ます", {kMa, kSu}},
      {"き", {kKi}},
      {"き'", {kKi, kAccent}},
      {"き/", {kKi, kSlash}},
  });
}

TEST(ResolveLongVowels, RepeatsTheVowelOfTheLastMora) {
  ExpectReadings({
      {"カー", {kKa, kA}},
      {"キー", {kKi, kI}},
      {"スー", {kSu, kU}},
      {"ケー", {kKe, kE}},
      {"コー", {kKo, kO}},
      {"カ－", {kKa, kA}},  // the katakana-block mark
      {"シャー", {kSha, kA}},
      {"カーー", {kKa, kA, kA}},
      {"カ'ー", {kKa, kAccent, kA}},
      {"ア、ー", {kA, kTouten, kA}},
      {"きー", {kKi, kI}},  // the mark is no voiceless consonant
      {"_キー", {kDevoicedKi, kDevoicedLongI}},
      {"_スー", {kDevoicedSu, kDevoicedLongU}},
      {"_キーー", {kDevoicedKi, kDevoicedLongI, kDevoicedLongI}},
  });
}

TEST(ResolveLongVowels, AfterANasalOrGeminateOrAtTheStart) {
  ExpectReadings({
      {"ンーバ", {kNasalG, kNasalM, kBa}},
      {"ンー", {kNasalG, kNasalG}},
      {"ー", {kSilentGeminate}},
      {"ーサ", {kGeminateBeforeS, kSa}},
      {"ッー", {kSilentGeminate, kSilentGeminate}},
      {"ッーシ", {kGeminateBeforeSh, kGeminateBeforeSh, kShi}},
      {"'ー", {kAccent, kSilentGeminate}},
  });
}

TEST(AssimilateNasalAndGeminate, GeminateTakesTheNextConsonant) {
  ExpectReadings({
      {"ッサ", {kGeminateBeforeS, kSa}},
      {"ッシ", {kGeminateBeforeSh, kShi}},
      {"ッカ", {kSilentGeminate, kKa}},
      {"ッ", {kSilentGeminate}},
      {"ッ_ス", {kGeminateBeforeS, kDevoicedSu}},
      {"ッ_シ", {kGeminateBeforeSh, kDevoicedShi}},
      {"ッッサ", {kGeminateBeforeS, kGeminateBeforeS, kSa}},
      {"ッ、シ", {kGeminateBeforeSh, kTouten, kShi}},
      {"ッ。", {kSilentGeminate, kStop}},
  });
}

TEST(AssimilateNasalAndGeminate, MoraicNasalByConsonantClass) {
  ExpectReadings({
      {"ン", {kNasalG}},      {"ンア", {kNasalG, kA}},   {"ンン", {kNasalG, kNasalG}},
      {"ンバ", {kNasalM, kBa}}, {"ンビャ", {kNasalM, kBya}}, {"ンマ", {kNasalM, kMa}},
      {"ンミャ", {kNasalM, kMya}}, {"ンパ", {kNasalM, kPa}}, {"ンピャ", {kNasalM, kPya}},
      {"ンシ", {kNasalN, kShi}}, {"ンサ", {kNasalN, kSa}},   {"ンダ", {kNasalN, kDa}},
      {"ンデュ", {kNasalN, kDyu}}, {"ンジ", {kNasalN, kJi}}, {"ンナ", {kNasalN, kNa}},
      {"ンニャ", {kNasalN, kNya}}, {"ンラ", {kNasalN, kRa}},  {"ンリャ", {kNasalN, kRya}},
      {"ンタ", {kNasalN, kTa}}, {"ンツ", {kNasalN, kTsu}},  {"ンテュ", {kNasalN, kTyu}},
      {"ンザ", {kNasalN, kZa}}, {"ンチ", {kNasalG, kChi}},   {"ンフ", {kNasalG, kFu}},
      {"ンガ", {kNasalG, kGa}}, {"ンギャ", {kNasalG, kGya}}, {"ンカ゜", {kNasalG, kNga}},
      {"ンハ", {kNasalG, kHa}}, {"ンヒャ", {kNasalG, kHya}}, {"ンカ", {kNasalG, kKa}},
      {"ンキャ", {kNasalG, kKya}}, {"ンワ", {kNasalG, kWa}}, {"ンヤ", {kNasalG, kYa}},
      {"ン_キ", {kNasalG, kDevoicedKi}}, {"ン_ス", {kNasalN, kDevoicedSu}}, {"ン_プ", {kNasalM, kDevoicedPu}},
  });
}

TEST(AssimilateNasalAndGeminate, LooksPastMarksAndGeminates) {
  ExpectReadings({
      {"ン、バ", {kNasalM, kTouten, kBa}},
      {"ン'バ", {kNasalM, kAccent, kBa}},
      {"ン。", {kNasalG, kStop}},
      {"んっさ", {kNasalN, kGeminateBeforeS, kSa}},
      {"んな", {kNasalN, kNa}},
      {"んんな", {kNasalG, kNasalN, kNa}},
      {"ンッ", {kNasalG, kSilentGeminate}},
  });
}

TEST(RewritingPasses, AllFourTogether) {
  ExpectReadings({
      {"か'さ。", {kKa, kAccent, kSa, kStop}},
      {"がっこう", {kGa, kSilentGeminate, kKo, kU}},
      {"しんぶん", {kShi, kNasalM, kBu, kNasalG}},  // a moraic nasal is no voiceless consonant
      {"き'ぎょー", {kKi, kAccent, kNgyo, kO}},
      {"ち'ーず", {kChi, kAccent, kI, kZu}},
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
  for (int code : {kA, kNasalG, kLongMark}) buffer.symbols.Push(code);
  ResolveLongVowels(buffer.symbols);
  EXPECT_THAT(buffer.Codes(), ElementsAre(kA, kNasalG, kA));

  buffer.symbols.Clear();
  for (int code : {kNasal, kSilentGeminate, kBa, kSmallTsu, kGeminateBeforeS, kShi}) buffer.symbols.Push(code);
  AssimilateNasalAndGeminate(buffer.symbols);
  EXPECT_THAT(buffer.Codes(), ElementsAre(kNasalM, kSilentGeminate, kBa, kGeminateBeforeSh, kGeminateBeforeS, kShi));
}

TEST(RewritingPasses, StayWithinTheStringsLength) {
  SymbolBuffer buffer;
  const std::vector<int> codes = {kA, kCandidateGa, kCandidateKi, kLongMark, kNasal, kSmallTsu};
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

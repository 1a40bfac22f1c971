// Counters after quantities: the whole-word readings, the counter steps
// one by one, and the worked readings, as the codes appended before the
// rewriting passes.
#include "text/counter_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/counter_tables.h"
#include "data/number_word_tables.h"
#include "tests/support/readings.h"
#include "tests/support/sjis.h"
#include "tests/support/symbol_buffer.h"
#include "tests/support/symbol_codes.h"
#include "tests/support/tag_text.h"
#include "text/number_reader.h"
#include "text/symbol_table.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using namespace testing::codes;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::Sjis;
using testing::SymbolBuffer;

// Every tag reads to its codes.
void ExpectReadings(const std::vector<testing::Reading>& tags) { testing::ExpectReadings(tags, testing::ReadTagText); }

TEST(CounterReadings, NumberAndCounterChangeTogether) {
  ExpectReadings({
      {"<NUMK VAL=3 COUNTER=ホン>", {kSa, kAccent, kNasal, kBo, kNasal}},            // さ'んぼん
      {"<NUMK VAL=1 COUNTER=ホン>", {kI, kAccent, kSmallTsu, kPo, kNasal}},          // い'っぽん
      {"<NUMK VAL=10 COUNTER=ホン>", {kJu, kAccent, kSmallTsu, kPo, kNasal}},        // じゅ'っぽん
      {"<NUMK VAL=3 COUNTER=フン>", {kSa, kAccent, kNasal, kCandidatePu, kNasal}},   // さ'んぷん
      {"<NUMK VAL=4 COUNTER=ガツ>", {kCandidateShi, kNga, kCandidateTsu, kAccent}},  // しがつ'
      {"<NUMK VAL=3 COUNTER=ハイ MODE=GcH>", {kSa, kAccent, kNasal, kBa, kI}},       // さ'んばい
      {"<NUMK VAL=1 COUNTER=にん>", {kCandidateHi, kTo, kAccent, kRi}},              // ひと'り
      {"<NUMK VAL=01 COUNTER=にん>", {kI, kCandidateChi, kAccent, kNi, kNasal}},     // いち'にん
      {"<NUMK VAL=1 COUNTER=にち>", {kCandidateTsu, kI, kTa, kCandidateChi}},        // ついたち
      {"<NUMK VAL=01 COUNTER=にち>", {kCandidateTsu, kI, kTa, kCandidateChi}},
      {"<NUMK VAL=1234.5 COUNTER=ほん>",
       {kSe, kAccent, kNasal, kSlash,                                    // se ' xx /
        kNi, kHya, kCandidateKu, kAccent, kSlash,                        // ni Ha ku ' /
        kSa, kAccent, kNasal, kJu, kLongMark, kSlash,                    // sa ' xx ju -- /
        kYo, kAccent, kNasal, kTe, kNasal,                               // yo ' xx te xx
        kSemicolon, kCandidateGo, kAccent,                               // ; go '
        kHo, kNasal}},                                                   // ho xx, as written
      {"<NUMK VAL=20000 COUNTER=ホン>", {kNi, kMa, kNasal, kBo, kNasal}},  // にまんぼん, no accent
      {"<NUMK VAL=3 COUNTER=カ'イ>", {kSa, kNasal, kKa, kAccent, kI}},     // さんか'い
      {"<NUMK VAL=3 COUNTER=カイ>", {kSa, kNasal, kKa, kI}},               // さんかい
  });
}

TEST(CounterReadings, PlacesOfTheNumberWordBeforeTheCounter) {
  ExpectReadings({
      {"<NUMK VAL=6 COUNTER=ホン>", {kRo, kAccent, kSmallTsu, kPo, kNasal}},        // ろ'っぽん
      {"<NUMK VAL=20 COUNTER=ホン>", {kNi, kJu, kAccent, kSmallTsu, kPo, kNasal}},  // にじゅ'っぽん
      {"<NUMK VAL=100 COUNTER=ホン>", {kHya, kAccent, kSmallTsu, kPo, kNasal}},     // ひゃ'っぽん
      // Column 11 counts from the end of the digit's ones word: さんびゃ'っ.
      {"<NUMK VAL=300 COUNTER=ホン>", {kSa, kNasal, kBya, kAccent, kSmallTsu, kPo, kNasal}},
      {"<NUMK VAL=1000 COUNTER=ホン>", {kSe, kAccent, kNasal, kBo, kNasal}},  // せ'んぼん
      {"<NUMK VAL=2000 COUNTER=ホン>", {kNi, kSe, kNasal, kBo, kNasal}},      // にせんぼん
      // Before まん the accent depends on the group's digits only.
      {"<NUMK VAL=10000 COUNTER=ホン>", {kI, kCandidateChi, kMa, kNasal, kBo, kNasal}},
      {"<NUMK VAL=200000 COUNTER=ホン>", {kNi, kJu, kLongMark, kMa, kAccent, kNasal, kBo, kNasal}},
      {"<NUMK VAL=110000 COUNTER=ホン>", {kJu, kLongMark, kI, kCandidateChi, kMa, kAccent, kNasal, kBo, kNasal}},
      {"<NUMK VAL=10000000 COUNTER=ホン>", {kI, kSmallTsu, kSe, kNasal, kMa, kAccent, kNasal, kBo, kNasal}},
      // A counter after 15 joins like any other word: no じゅ'うご.
      {"<NUMK VAL=15 COUNTER=ホン>", {kJu, kLongMark, kCandidateGo, kAccent, kHo, kNasal}},
      // Zero takes the counter too.
      {"<NUMK VAL=0 COUNTER=ホン>", {kRe, kAccent, kLongMark, kHo, kNasal}},
  });
}

TEST(CounterReadings, VoicingTouchesOnlyTheFirstMora) {
  ExpectReadings({
      {"<NUMK VAL=3 COUNTER=ヒキ>", {kSa, kAccent, kNasal, kBi, kCandidateKi}},             // さ'んびき
      {"<NUMK VAL=1 COUNTER=ひき>", {kI, kSmallTsu, kCandidatePi, kCandidateKi, kAccent}},  // いっぴき'
      // A voicing class outside b..e changes nothing.
      {"<NUMK VAL=3 COUNTER=ホン MODE=GfH>", {kSa, kAccent, kNasal, kHo, kNasal}},
      {"<NUMK VAL=3 COUNTER=ホン MODE=GpH>", {kSa, kAccent, kNasal, kHo, kNasal}},
  });
}

TEST(CounterReadings, ModeGivesTheClassesAndCountersOfClassZeroKeepTheirOwnAccent) {
  ExpectReadings({
      {"<NUMK VAL=3 COUNTER=ア'イ MODE=AaA>", {kSa, kNasal, kA, kAccent, kI}},
      {"<NUMK VAL=3 COUNTER=ハイ MODE=AaA>", {kSa, kNasal, kHa, kI}},
      {"<NUMK VAL=1 COUNTER=カ'イ>", {kI, kSmallTsu, kKa, kAccent, kI}},
      {"<NUMK VAL=1 COUNTER=カイ>", {kI, kSmallTsu, kKa, kI}},
      // An unknown counter without a mark: no accent at all.
      {"<NUMK VAL=3 COUNTER=ハイ>", {kSa, kNasal, kHa, kI}},
      {"<NUMK VAL=21 COUNTER=ハイ>", {kNi, kAccent, kJu, kLongMark, kSlash, kI, kCandidateChi, kHa, kI}},
      // Letters after the third are ignored.
      {"<NUMK VAL=3 COUNTER=ハイ MODE=GcHxyz>", {kSa, kAccent, kNasal, kBa, kI}},
      // Without a counter MODE is never looked at.
      {"<NUMK VAL=5 MODE=zz>", {kCandidateGo, kAccent}},
  });
}

TEST(CounterReadings, SpecialReadingsOnlyForHiraganaWithoutMode) {
  ExpectReadings({
      {"<NUMK VAL=2 COUNTER=にん>", {kCandidateFu, kTa, kRi}},
      {"<NUMK VAL=3 COUNTER=にん>", {kSa, kNasal, kNi, kAccent, kNasal}},        // さんに'ん
      {"<NUMK VAL=1 COUNTER=ニン>", {kI, kCandidateChi, kAccent, kNi, kNasal}},
      {"<NUMK VAL=1 COUNTER=にん MODE=MaJ>", {kI, kCandidateChi, kAccent, kNi, kNasal}},
      {"<NUMK VAL=1 COUNTER=にち MODE=IaF>", {kI, kCandidateChi, kNi, kCandidateChi, kAccent}},
      {"<NUMK VAL=001 COUNTER=にち>", {kCandidateTsu, kI, kTa, kCandidateChi}},
      {"<NUMK VAL=9 COUNTER=にち>", {kKo, kKo, kNo, kKa}},
      {"<NUMK VAL=10 COUNTER=にち>", {kTo, kLongMark, kKa}},
      {"<NUMK VAL=14 COUNTER=にち>", {kJu, kAccent, kLongMark, kYo, kSmallTsu, kKa}},
      {"<NUMK VAL=20 COUNTER=にち>", {kHa, kCandidateTsu, kKa}},
      {"<NUMK VAL=24 COUNTER=にち>", {kNi, kAccent, kJu, kLongMark, kSlash, kYo, kSmallTsu, kKa}},
      {"<NUMK VAL=11 COUNTER=にち>", {kJu, kLongMark, kI, kCandidateChi, kNi, kCandidateChi, kAccent}},
      {"<NUMK VAL=0 COUNTER=にち>", {kRe, kLongMark, kNi, kCandidateChi, kAccent}},
      // The decimal point reads the integer part with a mode.
      {"<NUMK VAL=1.5 COUNTER=にん>", {kI, kAccent, kSmallTsu, kTe, kNasal, kSemicolon, kCandidateGo, kAccent, kNi, kNasal}},
  });
}

TEST(CounterReadings, AfterADecimalPartTheCounterIsAppendedAsWritten) {
  ExpectReadings({
      {"<NUMK VAL=1.5 COUNTER=ホ'ン MODE=zz>", {kI, kAccent, kSmallTsu, kTe, kNasal, kSemicolon, kCandidateGo, kAccent, kHo, kAccent, kNasal}},
      {"<NUMK VAL=1.5 COUNTER=>", {kI, kAccent, kSmallTsu, kTe, kNasal, kSemicolon, kCandidateGo, kAccent}},
  });
  EXPECT_EQ(testing::ReadTagText("<NUMK VAL=1.5 COUNTER=ホx>").status, VELMORA2_UNKNOWN_CHARACTER);
}

TEST(CounterReadings, AnEmptyCounterIsACounterOfClassZero) {
  ExpectReadings({
      {"<NUMK VAL=5 COUNTER=>", {kCandidateGo}},
      {"<NUMK VAL=1 COUNTER=>", {kI, kCandidateChi}},
      {"<NUMK VAL=1 COUNTER=\"\">", {kI, kCandidateChi}},
      // It is present, so 15 is joined as before a counter.
      {"<NUMK VAL=15 COUNTER=>", {kJu, kAccent, kLongMark, kCandidateGo}},
  });
}

TEST(CounterReadings, BadModesAndCountersFail) {
  struct Case {
    const char* tag;
    int status;
  };
  const Case cases[] = {
      {"<NUMK VAL=5 COUNTER=ホン MODE=>", VELMORA2_BAD_TAG},
      {"<NUMK VAL=5 COUNTER= MODE=>", VELMORA2_BAD_TAG},
      {"<NUMK VAL=5 COUNTER=ホン MODE=G>", VELMORA2_BAD_TAG},
      {"<NUMK VAL=5 COUNTER=ホン MODE=Gc>", VELMORA2_BAD_TAG},
      {"<NUMK VAL=5 COUNTER=ホン MODE=UaA>", VELMORA2_BAD_TAG},
      {"<NUMK VAL=5 COUNTER=ホン MODE=AqA>", VELMORA2_BAD_TAG},
      {"<NUMK VAL=5 COUNTER=ホン MODE=AaQ>", VELMORA2_BAD_TAG},
      {"<NUMK VAL=5 COUNTER=ホン MODE=gcH>", VELMORA2_BAD_TAG},
      {"<NUMK VAL=5 COUNTER=ホン MODE=GCH>", VELMORA2_BAD_TAG},
      {"<NUMK VAL=5 COUNTER=abc>", VELMORA2_BAD_TAG},
      {"<NUMK VAL=5 COUNTER=ホ<ン>", VELMORA2_BAD_TAG},
      {"<NUMK VAL=1 COUNTER=ニン MODE=G>", VELMORA2_BAD_TAG},
      // A voiced explicitly devoiced mora has no code.
      {"<NUMK VAL=3 COUNTER=_ヒキ MODE=GcH>", VELMORA2_BAD_NUMBER},
      {"<NUMK VAL=3 COUNTER=_シ MODE=GcH>", VELMORA2_BAD_NUMBER},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testing::ReadTagText(c.tag).status, c.status) << c.tag;
  }
  // The number word is appended before the counter fails.
  EXPECT_THAT(testing::ReadTagText("<NUMK VAL=3 COUNTER=_ヒキ MODE=GcH>").codes,
              ElementsAre(kSa, kAccent, kNasal));
}

// Reads VAL 5 with a counter of `count` copies of `piece` (Shift-JIS).
testing::TagResult ReadLongCounter(const std::string& piece, int count) {
  std::string tag = "<NUMK VAL=5 COUNTER=";
  for (int i = 0; i < count; ++i) tag += piece;
  return testing::ReadTagSjis(tag + ">");
}

TEST(CounterReadings, ACounterIsReadInFullAsLongAsItCanBeAppended) {
  const std::string a = Sjis("ア");
  // ご (no accent: an unknown counter) and 2046 ア fill the string exactly.
  const testing::TagResult fits = ReadLongCounter(a, SymbolString::kCapacity - 1);
  EXPECT_EQ(fits.status, VELMORA2_OK);
  ASSERT_EQ(fits.codes.size(), static_cast<std::size_t>(SymbolString::kCapacity));
  EXPECT_EQ(fits.codes.front(), kCandidateGo);
  EXPECT_EQ(fits.codes.back(), kA);
  // One more symbol is read in full, but does not fit in the string.
  EXPECT_EQ(ReadLongCounter(a, SymbolString::kCapacity).status, VELMORA2_TEXT_TOO_LONG);
  // More symbols than the string can hold are refused before anything.
  const testing::TagResult refused = ReadLongCounter(a, SymbolString::kCapacity + 1);
  EXPECT_EQ(refused.status, VELMORA2_BAD_TAG);
  EXPECT_THAT(refused.codes, IsEmpty());
  // One-byte marks romanize to twice their length and still fit.
  const testing::TagResult marks = ReadLongCounter("&", SymbolString::kCapacity - 1);
  EXPECT_EQ(marks.status, VELMORA2_OK);
  ASSERT_EQ(marks.codes.size(), static_cast<std::size_t>(SymbolString::kCapacity));
  EXPECT_EQ(marks.codes.back(), kLink);
  // Accent marks take no room: 5000 of them before ア leave ご ア.
  const testing::TagResult accents = testing::ReadTagSjis(
      "<NUMK VAL=5 COUNTER=" + std::string(5000, '\'') + a + ">");
  EXPECT_EQ(accents.status, VELMORA2_OK);
  EXPECT_THAT(accents.codes, ElementsAre(kCandidateGo, kA));
}

TEST(SpellCounter, RomanizesWithNasalGAndFindsTheLastAccentMark) {
  struct Case {
    const char* counter;
    const char* romanized;
    int accentKey;
  };
  const Case cases[] = {
      {"ホン", "hoxx", 0},
      {"ほん", "hoxx", 0},
      {"カ'イ", "kaii", 1},
      {"ガツ", "vaTu", 0},
      {"ぎゃ", "Va", 0},
      {"ギョー", "Vo--", 0},
      {"'カイ", "kaii", 0},
      {"カ'イ'", "kaii", 3},  // the earlier mark counts as a symbol
      {"_キ、", "kI,,", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    char romanized[kRomanizedCounterBytes];
    int key = -1;
    EXPECT_EQ(SpellCounter(Sjis(c.counter).c_str(), romanized, &key), VELMORA2_OK) << c.counter;
    EXPECT_STREQ(romanized, c.romanized) << c.counter;
    EXPECT_EQ(key, c.accentKey) << c.counter;
  }
  char romanized[kRomanizedCounterBytes];
  int key = 0;
  EXPECT_EQ(SpellCounter("x", romanized, &key), VELMORA2_BAD_TAG);
  EXPECT_EQ(SpellCounter(Sjis("ホヴ").c_str(), romanized, &key), VELMORA2_BAD_TAG);
}

// Each known counter, as written in kana, romanizes to its row, and the
// classes found without MODE are those of its MODE letters.
TEST(LookUpCounterClasses, EveryKnownCounterIsFoundByItsKanaAndMatchesItsMode) {
  struct Known {
    const char* kana;
    const char* mode;
  };
  const Known known[kCounterRowCount] = {
      {"ネン", "MaK"},     {"ガツ", "HaF"},   {"ニチ", "IaF"},     {"ジ", "KaH"},
      {"フン", "GbH"},     {"ビョー", "AaH"}, {"エン", "MaD"},     {"ニン", "MaJ"},
      {"カ'イ", "FaA"},    {"カイ", "FaA"},   {"カ'ゲツ", "GaA"},  {"キュー", "FaB"},
      {"ギョー", "AaH"},   {"キョク", "FaG"}, {"キロ", "DaH"},     {"ケン", "FaH"},
      {"コ", "FaH"},       {"サイ", "EaH"},   {"ジ'カン", "KaA"},  {"ダイ", "AaI"},
      {"チョーメ", "EaE"}, {"ツキ", "NaM"},   {"バン", "AaI"},     {"ホン", "GcH"},
      {"パーセ'ント", "BaA"}, {"カ'ロリー", "BaA"}, {"ヒキ", "GcP"},
  };
  for (int row = 0; row < kCounterRowCount; ++row) {
    SCOPED_TRACE(known[row].kana);
    char romanized[kRomanizedCounterBytes];
    int key = -1;
    ASSERT_EQ(SpellCounter(Sjis(known[row].kana).c_str(), romanized, &key), VELMORA2_OK);
    EXPECT_STREQ(romanized, kCounterTable[row].romanized);
    EXPECT_EQ(key, kCounterTable[row].accentKey);
    CounterClasses fromTable;
    CounterClasses fromMode;
    ASSERT_EQ(LookUpCounterClasses(romanized, key, nullptr, &fromTable), VELMORA2_OK);
    ASSERT_EQ(LookUpCounterClasses(romanized, key, known[row].mode, &fromMode), VELMORA2_OK);
    EXPECT_EQ(fromTable.numberClass, fromMode.numberClass);
    EXPECT_EQ(fromTable.voicingClass, fromMode.voicingClass);
    EXPECT_EQ(fromTable.accentClass, fromMode.accentClass);
  }
}

TEST(LookUpCounterClasses, AnUnknownCounterOrAccentKeyHasClassZero) {
  for (int key : {0, 2}) {
    CounterClasses classes;
    classes.numberClass = classes.voicingClass = classes.accentClass = 9;
    ASSERT_EQ(LookUpCounterClasses("kaii", key, nullptr, &classes), VELMORA2_OK);
    EXPECT_EQ(classes.numberClass, key == 0 ? 5 : 0);
    EXPECT_EQ(classes.accentClass, 0);
  }
  CounterClasses classes;
  ASSERT_EQ(LookUpCounterClasses("haii", 0, nullptr, &classes), VELMORA2_OK);
  EXPECT_EQ(classes.numberClass + classes.voicingClass + classes.accentClass, 0);
  ASSERT_EQ(LookUpCounterClasses("", 0, "TpP", &classes), VELMORA2_OK);
  EXPECT_EQ(classes.numberClass, 19);
  EXPECT_EQ(classes.voicingClass, 15);
  EXPECT_EQ(classes.accentClass, 15);
}

TEST(ApplyNumberClass, ReplacesOnesWordsAndMarksTensAndHundredsGeminates) {
  bool geminate = true;
  EXPECT_STREQ(ApplyNumberClass(1, 6, "iici", &geminate), "iiQQ");  // G
  EXPECT_FALSE(geminate);
  EXPECT_STREQ(ApplyNumberClass(3, 6, "saxx", &geminate), "saxx");
  EXPECT_STREQ(ApplyNumberClass(9, 13, "Ku--", &geminate), "kokono");  // N
  EXPECT_STREQ(ApplyNumberClass(1, 0, "iici", &geminate), "iici");     // A is never applied
  EXPECT_STREQ(ApplyNumberClass(10, 6, "ju--", &geminate), "ju--");
  EXPECT_TRUE(geminate);
  EXPECT_STREQ(ApplyNumberClass(11, 1, "Haku", &geminate), "Haku");    // B: tens only
  EXPECT_FALSE(geminate);
  EXPECT_STREQ(ApplyNumberClass(11, 3, "Haku", &geminate), "Haku");    // D
  EXPECT_TRUE(geminate);
  EXPECT_STREQ(ApplyNumberClass(12, 6, "sexx", &geminate), "sexx");
  EXPECT_FALSE(geminate);
}

TEST(ApplyVoicing, RewritesTheFirstMora) {
  struct Case {
    const char* before;
    const char* voiced;
    const char* halfVoiced;
  };
  const Case cases[] = {
      {"wari", "bari", "pari"}, {"hoxx", "boxx", "poxx"}, {"Haku", "Baku", "Paku"},
      {"Ku--", "Vu--", "Ku--"}, {"Sa", "ja", "Sa"},       {"cako", "jako", "cako"},
      {"kaii", "vaii", "kaii"}, {"saii", "zaii", "saii"}, {"tohi", "dohi", "tohi"},
      {"fuxx", "fuxx", "puxx"}, {"we", "we", "we"},       {"maii", "maii", "maii"},
      {"hIki", "bIki", "pIki"}, {"", "", ""},
  };
  for (const Case& c : cases) {
    char voiced[8];
    char halfVoiced[8];
    std::strcpy(voiced, c.before);
    std::strcpy(halfVoiced, c.before);
    VoiceFirstMora(voiced);
    HalfVoiceFirstMora(halfVoiced);
    EXPECT_STREQ(voiced, c.voiced) << c.before;
    EXPECT_STREQ(halfVoiced, c.halfVoiced) << c.before;
  }
  // Only voicing classes 1..4 and word classes 1..15 act.
  char text[] = "hoxx";
  ApplyVoicing(text, 3, 0);
  ApplyVoicing(text, 3, 5);
  ApplyVoicing(text, 0, 1);
  EXPECT_STREQ(text, "hoxx");
  ApplyVoicing(text, 3, 2);  // c after さん: voiced
  EXPECT_STREQ(text, "boxx");
}

TEST(CounterAccent, ClassZeroUsesTheCountersOwnMark) {
  EXPECT_EQ(CounterAccent("0003", 0, 3, "saxx", nullptr, "kaii", 0, 0), 0);
  EXPECT_EQ(CounterAccent("0003", 0, 3, "saxx", nullptr, "kaii", 0, 1), 3);
  EXPECT_EQ(CounterAccent("0002", 0, 13, "ni", "maxx", "kaii", 0, 2), 5);
}

TEST(CounterAccent, TheTableByWordClassAndDigit) {
  // H: ones 3 -> 1; じゅう (column 10) -> 2; にじゅう (column 11) -> 2 + 1;
  // せん (column 12) -> 1; にせん -> none.
  EXPECT_EQ(CounterAccent("0003", 0, 3, "saxx", nullptr, "hoxx", 7, 0), 1);
  EXPECT_EQ(CounterAccent("0010", 1, 10, "ju--", nullptr, "hoxx", 7, 0), 2);
  EXPECT_EQ(CounterAccent("0020", 1, 10, "niju--", nullptr, "hoxx", 7, 0), 3);
  EXPECT_EQ(CounterAccent("0300", 2, 11, "saxxBaku", nullptr, "hoxx", 7, 0), 4);
  EXPECT_EQ(CounterAccent("1000", 3, 12, "sexx", nullptr, "hoxx", 7, 0), 1);
  EXPECT_EQ(CounterAccent("2000", 3, 12, "nisexx", nullptr, "hoxx", 7, 0), 0);
  // E: always the last mora of the whole.
  EXPECT_EQ(CounterAccent("0004", 0, 4, "yoxx", nullptr, "co--me", 4, 0), 5);
  // Before まん, おく, ちょう the group's digits decide, not the table.
  EXPECT_EQ(CounterAccent("0011", 0, 13, "iici", "maxx", "hoxx", 4, 0), 3);
  EXPECT_EQ(CounterAccent("0020", 1, 14, "niju--", "ooku", "hoxx", 4, 0), 4);
  EXPECT_EQ(CounterAccent("3000", 3, 15, "saxxzexx", "co--", "hoxx", 4, 0), 5);
  EXPECT_EQ(CounterAccent("0002", 0, 13, "ni", "maxx", "hoxx", 4, 0), 0);
  EXPECT_EQ(CounterAccent("0010", 1, 13, "ju--", "maxx", "hoxx", 4, 0), 0);
  EXPECT_EQ(CounterAccent("1100", 2, 13, "Haku", "maxx", "hoxx", 4, 0), 0);
}

// Every romanized text of the number tables is made of spellings that have
// codes, so that it can always be appended.
TEST(NumberTables, EveryRomanizedTextSpellsKnownSymbols) {
  std::vector<const char*> texts = {kManUnit, kOkuUnit, kChouUnit};
  for (const auto& place : kNumberWordTable) {
    for (const NumberWordEntry& entry : place) texts.push_back(entry.text);
  }
  for (const char* text : kChouTensTable) texts.push_back(text);
  for (const auto& row : kNumberClassTable) {
    for (const char* cell : row) {
      if (cell != nullptr) texts.push_back(cell);
    }
  }
  for (const CounterRow& row : kCounterTable) texts.push_back(row.romanized);
  for (const char* text : texts) {
    const std::size_t length = std::strlen(text);
    EXPECT_EQ(length % 2, 0u) << text;
    for (std::size_t i = 0; i + 1 < length; i += 2) {
      EXPECT_NE(CodeForSpelling(text + i), 0) << text << " at " << i;
    }
  }
}

}  // namespace
}  // namespace velmora2

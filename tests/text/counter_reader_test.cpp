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
#include "tests/support/sjis.h"
#include "tests/text/symbol_buffer.h"
#include "tests/text/tag_text.h"
#include "text/number_reader.h"
#include "text/symbol_table.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::Sjis;
using testing::SymbolBuffer;

struct TagCase {
  const char* tag;  // UTF-8
  std::vector<int> codes;
};

void ExpectReadings(const std::vector<TagCase>& cases) {
  for (const TagCase& c : cases) {
    const testing::TagResult result = testing::ReadTagText(c.tag);
    EXPECT_EQ(result.status, VELMORA2_OK) << c.tag;
    EXPECT_EQ(result.codes, c.codes) << c.tag;
  }
}

TEST(CounterReadings, NumberAndCounterChangeTogether) {
  ExpectReadings({
      {"<NUMK VAL=3 COUNTER=ホン>", {20, 1, 150, 73, 150}},        // さ'んぼん
      {"<NUMK VAL=1 COUNTER=ホン>", {11, 1, 151, 78, 150}},        // い'っぽん
      {"<NUMK VAL=10 COUNTER=ホン>", {123, 1, 151, 78, 150}},      // じゅ'っぽん
      {"<NUMK VAL=3 COUNTER=フン>", {20, 1, 150, 181, 150}},       // さ'んぷん
      {"<NUMK VAL=4 COUNTER=ガツ>", {182, 49, 186, 1}},            // しがつ'
      {"<NUMK VAL=3 COUNTER=ハイ MODE=GcH>", {20, 1, 150, 69, 11}},  // さ'んばい
      {"<NUMK VAL=1 COUNTER=にん>", {178, 27, 1, 45}},             // ひと'り
      {"<NUMK VAL=01 COUNTER=にん>", {11, 184, 1, 31, 150}},       // いち'にん
      {"<NUMK VAL=1 COUNTER=にち>", {186, 11, 25, 184}},           // ついたち
      {"<NUMK VAL=01 COUNTER=にち>", {186, 11, 25, 184}},
      {"<NUMK VAL=1234.5 COUNTER=ほん>",
       {23, 1, 150, 4,                   // se ' xx /
        31, 101, 173, 1, 4,              // ni Ha ku ' /
        20, 1, 150, 123, 152, 4,         // sa ' xx ju -- /
        82, 1, 150, 26, 150,             // yo ' xx te xx
        5, 193, 1,                       // ; go '
        38, 150}},                       // ho xx, as written
      {"<NUMK VAL=20000 COUNTER=ホン>", {31, 39, 150, 73, 150}},   // にまんぼん, no accent
      {"<NUMK VAL=3 COUNTER=カ'イ>", {20, 150, 15, 1, 11}},        // さんか'い
      {"<NUMK VAL=3 COUNTER=カイ>", {20, 150, 15, 11}},            // さんかい
  });
}

TEST(CounterReadings, PlacesOfTheNumberWordBeforeTheCounter) {
  ExpectReadings({
      {"<NUMK VAL=6 COUNTER=ホン>", {48, 1, 151, 78, 150}},        // ろ'っぽん
      {"<NUMK VAL=20 COUNTER=ホン>", {31, 123, 1, 151, 78, 150}},  // にじゅ'っぽん
      {"<NUMK VAL=100 COUNTER=ホン>", {101, 1, 151, 78, 150}},     // ひゃ'っぽん
      // Column 11 counts from the end of the digit's ones word: さんびゃ'っ.
      {"<NUMK VAL=300 COUNTER=ホン>", {20, 150, 127, 1, 151, 78, 150}},
      {"<NUMK VAL=1000 COUNTER=ホン>", {23, 1, 150, 73, 150}},     // せ'んぼん
      {"<NUMK VAL=2000 COUNTER=ホン>", {31, 23, 150, 73, 150}},    // にせんぼん
      // Before まん the accent depends on the group's digits only.
      {"<NUMK VAL=10000 COUNTER=ホン>", {11, 184, 39, 150, 73, 150}},
      {"<NUMK VAL=200000 COUNTER=ホン>", {31, 123, 152, 39, 1, 150, 73, 150}},
      {"<NUMK VAL=110000 COUNTER=ホン>", {123, 152, 11, 184, 39, 1, 150, 73, 150}},
      {"<NUMK VAL=10000000 COUNTER=ホン>", {11, 151, 23, 150, 39, 1, 150, 73, 150}},
      // A counter after 15 joins like any other word: no じゅ'うご.
      {"<NUMK VAL=15 COUNTER=ホン>", {123, 152, 193, 1, 38, 150}},
      // Zero takes the counter too.
      {"<NUMK VAL=0 COUNTER=ホン>", {47, 1, 152, 38, 150}},
  });
}

TEST(CounterReadings, VoicingTouchesOnlyTheFirstMora) {
  ExpectReadings({
      {"<NUMK VAL=3 COUNTER=ヒキ>", {20, 1, 150, 70, 172}},       // さ'んびき
      {"<NUMK VAL=1 COUNTER=ひき>", {11, 151, 180, 172, 1}},      // いっぴき'
      // A voicing class outside b..e changes nothing.
      {"<NUMK VAL=3 COUNTER=ホン MODE=GfH>", {20, 1, 150, 38, 150}},
      {"<NUMK VAL=3 COUNTER=ホン MODE=GpH>", {20, 1, 150, 38, 150}},
  });
}

TEST(CounterReadings, ModeGivesTheClassesAndCountersOfClassZeroKeepTheirOwnAccent) {
  ExpectReadings({
      {"<NUMK VAL=3 COUNTER=ア'イ MODE=AaA>", {20, 150, 10, 1, 11}},
      {"<NUMK VAL=3 COUNTER=ハイ MODE=AaA>", {20, 150, 35, 11}},
      {"<NUMK VAL=1 COUNTER=カ'イ>", {11, 151, 15, 1, 11}},
      {"<NUMK VAL=1 COUNTER=カイ>", {11, 151, 15, 11}},
      // An unknown counter without a mark: no accent at all.
      {"<NUMK VAL=3 COUNTER=ハイ>", {20, 150, 35, 11}},
      {"<NUMK VAL=21 COUNTER=ハイ>", {31, 1, 123, 152, 4, 11, 184, 35, 11}},
      // Letters after the third are ignored.
      {"<NUMK VAL=3 COUNTER=ハイ MODE=GcHxyz>", {20, 1, 150, 69, 11}},
      // Without a counter MODE is never looked at.
      {"<NUMK VAL=5 MODE=zz>", {193, 1}},
  });
}

TEST(CounterReadings, SpecialReadingsOnlyForHiraganaWithoutMode) {
  ExpectReadings({
      {"<NUMK VAL=2 COUNTER=にん>", {179, 25, 45}},
      {"<NUMK VAL=3 COUNTER=にん>", {20, 150, 31, 1, 150}},        // さんに'ん
      {"<NUMK VAL=1 COUNTER=ニン>", {11, 184, 1, 31, 150}},
      {"<NUMK VAL=1 COUNTER=にん MODE=MaJ>", {11, 184, 1, 31, 150}},
      {"<NUMK VAL=1 COUNTER=にち MODE=IaF>", {11, 184, 31, 184, 1}},
      {"<NUMK VAL=001 COUNTER=にち>", {186, 11, 25, 184}},
      {"<NUMK VAL=9 COUNTER=にち>", {19, 19, 34, 15}},
      {"<NUMK VAL=10 COUNTER=にち>", {27, 152, 15}},
      {"<NUMK VAL=14 COUNTER=にち>", {123, 1, 152, 82, 151, 15}},
      {"<NUMK VAL=20 COUNTER=にち>", {35, 186, 15}},
      {"<NUMK VAL=24 COUNTER=にち>", {31, 1, 123, 152, 4, 82, 151, 15}},
      {"<NUMK VAL=11 COUNTER=にち>", {123, 152, 11, 184, 31, 184, 1}},
      {"<NUMK VAL=0 COUNTER=にち>", {47, 152, 31, 184, 1}},
      // The decimal point reads the integer part with a mode.
      {"<NUMK VAL=1.5 COUNTER=にん>", {11, 1, 151, 26, 150, 5, 193, 1, 31, 150}},
  });
}

TEST(CounterReadings, AfterADecimalPartTheCounterIsAppendedAsWritten) {
  ExpectReadings({
      {"<NUMK VAL=1.5 COUNTER=ホ'ン MODE=zz>", {11, 1, 151, 26, 150, 5, 193, 1, 38, 1, 150}},
      {"<NUMK VAL=1.5 COUNTER=>", {11, 1, 151, 26, 150, 5, 193, 1}},
  });
  EXPECT_EQ(testing::ReadTagText("<NUMK VAL=1.5 COUNTER=ホx>").status, VELMORA2_UNKNOWN_CHARACTER);
}

TEST(CounterReadings, AnEmptyCounterIsACounterOfClassZero) {
  ExpectReadings({
      {"<NUMK VAL=5 COUNTER=>", {193}},
      {"<NUMK VAL=1 COUNTER=>", {11, 184}},
      {"<NUMK VAL=1 COUNTER=\"\">", {11, 184}},
      // It is present, so 15 is joined as before a counter.
      {"<NUMK VAL=15 COUNTER=>", {123, 1, 152, 193}},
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
              ElementsAre(20, 1, 150));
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
  EXPECT_EQ(fits.codes.front(), 193);
  EXPECT_EQ(fits.codes.back(), 10);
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
  EXPECT_EQ(marks.codes.back(), 2);
  // Accent marks take no room: 5000 of them before ア leave ご ア.
  const testing::TagResult accents = testing::ReadTagSjis(
      "<NUMK VAL=5 COUNTER=" + std::string(5000, '\'') + a + ">");
  EXPECT_EQ(accents.status, VELMORA2_OK);
  EXPECT_THAT(accents.codes, ElementsAre(193, 10));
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

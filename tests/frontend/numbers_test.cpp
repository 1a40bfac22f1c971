// Numbers and counters: what the front end writes for each kind of number,
// and how the engine then says it. Each case gives the text, the notation
// written, and the reading a listener hears in plain kana; the engine must
// speak the notation and that kana alike, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend/engine_speech.h"
#include "tests/frontend/test_frontend.h"
#include "velmora2_frontend.h"

namespace velmora2 {
namespace {

using testing::Notation;
using testing::Speech;
using testing::SharedFrontend;

struct NumberCase {
  const char* text;
  const char* notation;
  const char* spoken;  // plain notation: kana, accent and phrase marks
};

void ExpectNumbers(const std::vector<NumberCase>& cases) {
  for (const NumberCase& c : cases) {
    const std::string notation = Notation(SharedFrontend(), c.text);
    EXPECT_EQ(notation, c.notation) << c.text;
    const std::string speech = Speech(notation);
    EXPECT_FALSE(speech.empty()) << c.text << ": the engine refuses " << notation;
    EXPECT_TRUE(speech == Speech(c.spoken)) << c.text << ": " << notation << " is not spoken as " << c.spoken;
  }
}

// Numbers the engine's tags read as a reader says them.
TEST(Numbers, TagsTheEngineReads) {
  ExpectNumbers({
      // Counters of the engine's table and their sound changes.
      {"3本", "<NUMK VAL=3 COUNTER=ほん>。", "さ'んぼん。"},
      {"1234円", "<NUMK VAL=1234 COUNTER=えん>。", "せ'ん/にひゃく'/さ'んじゅー/よ'えん。"},
      {"¥500", "<NUMK VAL=500 COUNTER=えん>。", "ごひゃく'えん。"},
      {"1人", "<NUMK VAL=1 COUNTER=にん>。", "ひと'り。"},
      {"1990年", "<NUMK VAL=1990 COUNTER=ねん>。", "せ'ん/きゅ'ーひゃく/きゅーじゅ'ーねん。"},
      {"2時間", "<NUMK VAL=2 COUNTER=じ'かん>。", "にじ'かん。"},
      {"3ヶ月", "<NUMK VAL=3 COUNTER=か'げつ>。", "さんか'げつ。"},
      {"50%", "<NUMK VAL=50 COUNTER=ぱーせ'んと>。", "ごじゅっぱーせ'んと。"},
      // Decimals, commas, signs.
      {"3.14", "<NUMK VAL=3.14>。", "さ'んてん;いちよ'ん。"},
      {"1,234", "<NUMK VAL=1234>。", "せ'ん/にひゃく'/さ'んじゅー/よ'ん。"},
      {"-5度", "まいなす/<NUMK VAL=5 COUNTER=ど MODE=AaH>。", "まいなす/ご'ど。"},
      {"+150円", "ぷらす/<NUMK VAL=150 COUNTER=えん>。", "ぷらす/ひゃく'/ごじゅ'ーえん。"},
      // Dates and times, each part a phrase of its own.
      {"2024/3/15", "<NUMK VAL=2024 COUNTER=ねん>/<NUMK VAL=3 COUNTER=がつ>/<NUMK VAL=15 COUNTER=にち>。",
       "にせ'ん/に'じゅー/よねん/さ'んがつ/じゅーご'にち。"},
      {"10:30", "<NUMK VAL=10 COUNTER=じ>/<NUMK VAL=30 COUNTER=ふん>。", "じゅ'ーじ/さんじゅ'っぷん。"},
      {"10:00", "<NUMK VAL=10 COUNTER=じ>。", "じゅ'ーじ。"},
      // Fractions, ranges, ordinals.
      {"1/2", "<NUMK VAL=2>ぶんの/<NUMK VAL=1>。", "に'ぶんの/いち'。"},
      {"12/24", "<NUMK VAL=12 COUNTER=がつ>/<NUMK VAL=24 COUNTER=にち>。", "じゅーにがつ'/に'じゅー/よっか。"},
      {"5～10人", "<NUMK VAL=5 COUNTER=にん>から/<NUMK VAL=10 COUNTER=にん>。", "ごに'んから/じゅ'ーにん。"},
      {"3〜5日", "みっかから/いつか。", "みっかから/いつか。"},
      {"9時から17時まで", "<NUMK VAL=9 COUNTER=じ>から/<NUMK VAL=17 COUNTER=じ>まで。",
       "く'じから/じゅーしち'じまで。"},
      {"第1回", "だい<NUMK VAL=1 COUNTER=かい MODE=FaH>。", "だいい'っかい。"},
      {"3回", "<NUMK VAL=3 COUNTER=かい MODE=FaH>。", "さ'んかい。"},
      // Kanji numerals before counters, like digits.
      {"三百二十五人", "<NUMK VAL=325 COUNTER=にん>。", "さ'んびゃく/に'じゅー/ごに'ん。"},
      {"約五十人", "や'く/<NUMK VAL=50 COUNTER=にん>。", "や'く/ごじゅ'ーにん。"},
      // Codes and phone numbers digit by digit; more than sixteen digits too.
      {"03-1234-5678", "<NUM VAL=03-1234-5678>。", "ぜろさ'ん、いちに'ー/さんよ'ん、ごーろ'く/ななは'ち。"},
      {"0120", "<NUM VAL=0120>。", "ぜろい'ち/にーぜ'ろ。"},
      {"12345678901234567", "<NUM VAL=12345678901234567>。",
       "いちに'ー/さんよ'ん、ごーろ'く/ななは'ち、きゅーぜ'ろ/いちに'ー、さんよ'ん/ごーろ'くなな。"},
      // Counters whose sound change the engine's table lacks, by MODE.
      {"8個", "<NUMK VAL=8 COUNTER=こ MODE=GaK>。", "は'っこ。"},
      {"3個", "<NUMK VAL=3 COUNTER=こ MODE=GaK>。", "さんこ。"},
      {"1杯", "<NUMK VAL=1 COUNTER=はい MODE=GcH>。", "い'っぱい。"},
      {"1冊", "<NUMK VAL=1 COUNTER=さつ MODE=EaH>。", "い'っさつ。"},
      {"2度", "<NUMK VAL=2 COUNTER=ど MODE=AaH>。", "に'ど。"},
      {"3階", "<NUMK VAL=3 COUNTER=かい MODE=GdA>。", "さんがい。"},
      {"2倍", "<NUMK VAL=2 COUNTER=ばい MODE=AaH>。", "に'ばい。"},
      {"2回目", "<NUMK VAL=2 COUNTER=かい'め MODE=FaA>。", "にかい'め。"},
      {"5枚", "<NUMK VAL=5 COUNTER=ま'い>。", "ごま'い。"},
      {"3泊", "<NUMK VAL=3 COUNTER=はく MODE=GbH>。", "さ'んぱく。"},
      {"4泊", "<NUMK VAL=4 COUNTER=はく MODE=GbH>。", "よ'んぱく。"},
      {"$100", "<NUMK VAL=100 COUNTER=どる MODE=AaH>。", "ひゃく'どる。"},
      {"25℃", "<NUMK VAL=25 COUNTER=ど MODE=AaH>。", "に'じゅー/ご'ど。"},
      {"1990年代", "<NUMK VAL=1990 COUNTER=ね'んだい MODE=MaA>。", "せ'ん/きゅ'ーひゃく/きゅーじゅーね'んだい。"},
      // A postcode digit by digit.
      {"100-0001", "<NUM VAL=100-0001>。", "いちぜ'ろぜろ、ぜろぜ'ろ/ぜろい'ち。"},
      // The postal mark is said before the code, as before a space, but
      // not after the words it stands for.
      {"〒100-0001", "ゆーびんば'んごー/<NUM VAL=100-0001>。", "ゆーびんば'んごー/いちぜ'ろぜろ、ぜろぜ'ろ/ぜろい'ち。"},
      {"郵便番号は〒100-0001", "ゆーびんばんご'ーわ/<NUM VAL=100-0001>。",
       "ゆーびんばんご'ーわ/いちぜ'ろぜろ、ぜろぜ'ろ/ぜろい'ち。"},
      // A percent sign before latin letters is still a counter.
      {"20%OFF", "<NUMK VAL=20 COUNTER=ぱーせ'んと>/お'ふ。", "にじゅっぱーせ'んと/お'ふ。"},
  });
}

// Numbers where the engine's own reading differs from a reader's, and what
// the front end writes instead.
TEST(Numbers, WhereTheEngineReadsOtherwise) {
  ExpectNumbers({
      // The engine pauses after まん, おく and ちょう: the large groups are
      // written in kana, each an accent phrase of its own; a counter after
      // 億 or 兆 takes the nucleus onto the unit.
      {"12345人", "いちま'ん/<NUMK VAL=2345 COUNTER=にん>。", "いちま'ん/にせ'ん/さ'んびゃく/よ'んじゅー/ごに'ん。"},
      {"1,234,567", "ひゃくにじゅーさんま'ん/<NUMK VAL=4567>。",
       "ひゃくにじゅーさんま'ん/よんせ'ん/ごひゃく'/ろくじゅーな'な。"},
      {"1億2000万円", "いち'おく/にせんま'んえん。", "いち'おく/にせんま'んえん。"},
      {"1億2千万人", "いち'おく/にせんま'んにん。", "いち'おく/にせんま'んにん。"},
      {"12万3千円", "じゅーにま'ん/<NUMK VAL=3000>えん。", "じゅーにま'ん/さんぜ'んえん。"},
      {"300万円", "さんびゃくま'んえん。", "さんびゃくま'んえん。"},
      {"1万本", "いちま'んぼん。", "いちま'んぼん。"},
      {"1万円札", "いちまんえ'んさつ。", "いちまんえ'んさつ。"},
      {"五千円札", "<NUMK VAL=5000 COUNTER=え'んさつ MODE=MaA>。", "ごせんえ'んさつ。"},
      {"12345万円", "いち'おく/にせんさんびゃくよんじゅーごま'んえん。", "いち'おく/にせんさんびゃくよんじゅーごま'んえん。"},
      {"1億円", "いちおく'えん。", "いちおく'えん。"},
      {"1兆円", "いっちょ'ーえん。", "いっちょ'ーえん。"},
      {"3兆", "さ'んちょー。", "さ'んちょー。"},
      // Before a counter the engine leaves 2000 to 9000 unaccented.
      {"3000円", "<NUMK VAL=3000>えん。", "さんぜ'んえん。"},
      // ... where the counter's sound changes or it has a nucleus of its
      // own, the tag stays.
      {"2000年代", "<NUMK VAL=2000 COUNTER=ね'んだい MODE=MaA>。", "にせんね'んだい。"},
      {"5000本", "<NUMK VAL=5000 COUNTER=ほん>。", "ごせんぼん。"},
      // The engine reads 1日 as ついたち, without a nucleus; without a
      // month it is いちにち.
      {"5月1日", "<NUMK VAL=5 COUNTER=がつ>/ついたち'。", "ご'がつ/ついたち'。"},
      {"1日", "<NUMK VAL=1 COUNTER=にち MODE=IaF>。", "いちにち'。"},
      {"五月一日", "ご'がつ/ついたち'。", "ご'がつ/ついたち'。"},
      // The engine's ふたり has no nucleus either.
      {"2人しか", "ふたり'しか。", "ふたり'しか。"},
      // The engine's day readings (ふつか to とおか, はつか) are written in
      // kana, so that a particle after them takes the nucleus as after any
      // unaccented word; the engine says them alike.
      {"20日", "はつか。", "<NUMK VAL=20 COUNTER=にち>。"},
      {"二十日まで", "はつかま'で。", "はつかま'で。"},
      // Day counts: the engine's day readings know no かん.
      {"3日間", "みっか'かん。", "みっか'かん。"},
      {"11日間", "<NUMK VAL=11 COUNTER=にち MODE=IaF>かん。", "じゅーいちにち'かん。"},
      // A counter after decimals is appended as written, so its nucleus
      // and the last digit's would share a phrase: the last digit goes
      // with the counter (the engine's own point reading stays).
      {"29.1%", "<NUMK VAL=29 COUNTER=てん MODE=TaO>/いちぱーせ'んと。", "に'じゅー/きゅ'ーてん/いちぱーせ'んと。"},
      {"42.195km", "<NUMK VAL=42.19>/ごーきろめ'ーとる。", "よ'んじゅー/に'ーてん;いちきゅ'ー/ごーきろめ'ーとる。"},
      {"1.5倍", "<NUMK VAL=1.5 COUNTER=ばい MODE=AaH>。", "い'ってん;ご'ばい。"},
      // A decimal before 万, 億 or 兆: MeCab would read 万円 as いちまんえん.
      {"1.5万円", "<NUMK VAL=1 COUNTER=てん MODE=TaO>/ごま'んえん。", "い'ってん/ごま'んえん。"},
      {"2.5億人", "<NUMK VAL=2 COUNTER=てん MODE=TaO>/ご'おくにん。", "に'ーてん/ご'おくにん。"},
      // 何 and a counter, which the engine cannot say: なん with the sound
      // change after ん, as after さん.
      {"何本", "な'んぼん。", "な'んぼん。"},
      {"歩いて何分", "ある'いて/な'んぷん。", "ある'いて/な'んぷん。"},
      {"何分の一", "な'んぶんの/<NUMK VAL=1>。", "な'んぶんの/いち'。"},
      {"何時間", "なんじ'かん。", "なんじ'かん。"},
      // Things counted in native numerals, which the engine cannot say.
      {"5つ", "いツ'つ。", "いツ'つ。"},
      {"3つ目", "みっつ'め。", "みっつ'め。"},
      // What follows a counted number is analysed as after one: 曲がって,
      // not the counter 曲.
      {"2つ曲がって", "ふたつ'/まが'って。", "ふたつ'/まが'って。"},
      // A time range: から and まで.
      {"10:00〜18:00", "<NUMK VAL=10 COUNTER=じ>から/<NUMK VAL=18 COUNTER=じ>まで。", "じゅ'ーじから/じゅーはち'じまで。"},
      // The engine joins 15 into the phrase it stands in and moves the
      // accent to that phrase's start: a number begins its own phrase.
      {"毎朝15分", "ま'いあさ/<NUMK VAL=15 COUNTER=ふん>。", "ま'いあさ/じゅーご'ふん。"},
      // ... and a noun after it begins another.
      {"3番ホール", "<NUMK VAL=3 COUNTER=ばん>/ほ'ーる。", "さ'んばん/ほ'ーる。"},
  });
}

// Numbers in odd places and of odd sizes, as random texts found them: each
// converts, and the engine speaks every line.
TEST(Numbers, OddNumbersAreSpoken) {
  const std::vector<std::string> texts = {
      "091/8123456789012345678901234567890",  // a fraction of 31 digits
      "2024/1/12345678901234567890",          // a date with a day of 20 digits
      "¥12345678901234567890",                 // a price beyond sixteen digits
      "12345678901234567890〜3円",             // ... in a range with a counter
      "10000兆", "99999999万", "1,2,3", "1.2.3", "12:345", "0:00", "-", "+-1", "〒", "1〜", "3つ目目",
  };
  for (const std::string& text : texts) {
    const std::string notation = Notation(SharedFrontend(), text);
    EXPECT_EQ(notation.rfind("status", 0), std::string::npos) << text << ": " << notation;
    std::size_t start = 0;
    while (start < notation.size()) {
      std::size_t stop = notation.find('\n', start);
      if (stop == std::string::npos) stop = notation.size();
      const std::string line = notation.substr(start, stop - start);
      if (!line.empty()) {
        EXPECT_FALSE(Speech(line).empty()) << text << ": the engine refuses " << line;
      }
      start = stop + 1;
    }
  }
}

// The engine reads at most 81 digits between separators of a digit string,
// and about 2000 symbols a call: a long run of digits is read in tags of 80
// digits with pauses between them, cut into lines the engine accepts.
TEST(Numbers, LongRunsOfDigitsAreSpoken) {
  for (std::size_t length : {81u, 82u, 160u, 161u, 1000u}) {
    std::string digits;
    for (std::size_t i = 0; i < length; ++i) digits.push_back(static_cast<char>('0' + (i * 7 + 3) % 10));
    Velmora2Analysis* analysis = nullptr;
    ASSERT_EQ(Velmora2Frontend_Analyze(SharedFrontend(), digits.data(), digits.size(), &analysis, nullptr),
              VELMORA2_FRONTEND_OK);
    std::string read;
    for (std::size_t i = 0; i < Velmora2Analysis_LineCount(analysis); ++i) {
      const std::string line = Velmora2Analysis_Line(analysis, i);
      EXPECT_FALSE(Speech(line).empty()) << length << " digits: the engine refuses " << line;
      for (char c : line) {
        if (c >= '0' && c <= '9') read.push_back(c);
      }
    }
    Velmora2Analysis_Free(analysis);
    EXPECT_EQ(read, digits) << "every digit is read, once, in order";
  }
}

}  // namespace
}  // namespace velmora2

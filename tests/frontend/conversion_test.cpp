// Texts in, notation out: normalisation, numbers, sandhi; and every line the
// front end writes is accepted by the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend/test_frontend.h"
#include "velmora2.h"
#include "velmora2_frontend.h"

namespace velmora2 {
namespace {

using testing::Notation;
using testing::SharedFrontend;

struct Case {
  const char* text;
  const char* notation;
};

void ExpectNotations(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Notation(SharedFrontend(), c.text), c.notation) << c.text;
}

TEST(Conversion, Normalisation) {
  ExpectNotations({
      // Full-width and half-width forms fold.
      {"ＸＹＺ", "えっ_クすわいぜ'っと。"},
      {"ｶﾞｷﾞｸﾞ", "がぎぐ。"},
      // Punctuation: pauses as a reader makes them; quotes are not read.
      {"ねぇ、ちょっと！", "ね'ー、ちょ'っと。"},
      {"「はい」と言った。", "は'いと/いった'。"},
      {"雨…でも行く", "あ'め、で'も/いく。"},
      {"本当？", "ほんとー？"},
      {"はい,いいえ.", "は'い、いーえ'。"},
      // Letters by name unless the dictionary knows the word.
      {"NHKのニュース", "えぬえいチ'けいの/にゅ'ーす。"},
      {"ABC", "えいびーし'ー。"},
      {"ＩＢＭとGoogle", "あいびーえ'むと/ぐーぐる。"},
      // Kana the engine cannot say, respelled.
      {"ヴィーナス", "び'ーなす。"},
      {"フュージョン", "ひゅ'ーじょん。"},
      // Symbols with no reading are dropped.
      {"■□■", ""},
      {"😀こんにちは", "こんにちわ。"},
      // Between words a dropped emoji is a short pause, but not before a
      // particle.
      {"ありがとう😊またね", "あり'がとー、また'ね。"},
      {"晴れ☀️の予報", "はれ'の/よほー。"},
      // Known latin words and signs are read as words.
      {"Wi-Fiのパスワード", "わいふぁいの/ぱすわ'ーど。"},
      {"A&B", "え'い/あんど/び'ー。"},
      // "." and "@" inside latin words are read; the dots of an
      // abbreviation are not.
      {"example.com", "えぐざ'んぷる/ど'っと/こ'む。"},
      {"U.S.A.", "ゆーえすえ'ー。"},
      {"U.K.の首相", "ゆーけ'いの/_シュしょー。"},
  });
}

TEST(Conversion, Pronunciation) {
  ExpectNotations({
      {"今日はいい天気です。", "きょ'ーわ/い'い/て'んきです。"},
      {"東京へ行こう", "とーきょーえ/いこー。"},
      {"本を読む", "ほ'んお/よ'む。"},
      {"お父さん", "おと'ーさん。"},
  });
}

// Devoicing: the engine's rule for hiragana where it agrees with the usual
// rule (also before s, sh, f and hy; never twice in a row), katakana where
// it does not.
TEST(Conversion, Devoicing) {
  ExpectNotations({
      // Before k and t the engine devoices as the rule does.
      {"靴下", "くつ'した。"},
      {"福祉", "ふく'し。"},
      // Before s and sh the rule devoices and the engine would not.
      {"岸です", "_キし'です。"},
      {"菊池さん", "きく_チさん。"},
      // Not before a pause, and not on the accent nucleus.
      {"少し、待って", "すこ'し、ま'って。"},
      {"楽しそうに", "たのし'そーに。"},
  });
}

// Words the context reads otherwise than the analysis alone.
TEST(Conversion, ReadingsFromTheContext) {
  ExpectNotations({
      {"雨が降りそうだ", "あ'めが/ふり'そーだ。"},
      {"バスを降りた", "ば'すお/おり'た。"},
      {"お腹が空いたので", "おなかが/すいた'ので。"},
      {"部屋が空いた", "へや'が/あいた'。"},
      {"一番高い山です", "いち'ばん/たか'い/やま'です。"},
      {"富士山", "ふ'じさん。"},
  });
}

TEST(Conversion, AccentPhrasesAndSandhi) {
  ExpectNotations({
      // A compound's last noun decides its nucleus (会議: C1).
      {"東京都知事選挙", "とーきょーとちじせ'んきょ。"},
      {"東京都に行きました。", "とーきょ'ーとに/いきま'した。"},
      // です after an unaccented noun takes the nucleus, and so does でした,
      // on its own first mora; after an accented noun both keep the noun's.
      {"学生です。", "が_クせーで'す。"},
      {"学生でした。", "が_クせーで'した。"},
      {"先生でした。", "せんせ'ーでした。"},
      {"学生でしょう", "が_クせーで'しょー。"},
      // だ and な keep an unaccented noun unaccented.
      {"深刻な問題", "しんこくな/もんだい。"},
      // A noun with お grown into it begins a phrase.
      {"長い間お世話になりました", "なが'い/あいだ/おせ'わに/なりま'した。"},
      // お and ご take the noun's compound rule (電話: C2).
      {"お電話です。", "おで'んわです。"},
      // ございます after an interjection: ます takes the nucleus.
      {"おはようございます。", "おはよーございま'す。"},
      {"申し訳ございません", "もーしわけございませ'ん。"},
      // An unaccented suffix after an adjective keeps its nucleus.
      {"楽しそうに", "たのし'そーに。"},
      // The nucleus never falls on ン, ッ or ー.
      {"何時に", "な'んじに。"},
      // An unaccented adverbial form joins the verb; an accented one does not.
      {"暗くなる前に", "くらくなる/ま'えに。"},
      {"詳しく調べる", "くわし'_ク/しらべ'る。"},
      // ます takes the nucleus; the auxiliaries after it keep it. A
      // dependent verb after て is a phrase of its own.
      {"食べています。", "たべ'て/いま'す。"},
      {"書きませんでした。", "かきませ'んでした。"},
      // する after its noun is a phrase of its own.
      {"勉強しました。", "べんきょー/しま'した。"},
      // An adjective's past.
      {"高かった。", "たか'かった。"},
      // Prefixes: お keeps the noun's accent, 第 and 約 put it on the
      // number's first mora, which the engine's number reading places.
      {"お茶をください。", "おちゃお/くださ'い。"},
      {"第三回", "だい<NUMK VAL=3 COUNTER=かい MODE=FaH>。"},
      {"日本語を話せますか？", "にほんごお/はなせま'すか？"},
  });
}

// Synthesizes every line of the analysis of `text` with the engine; returns
// the first status that is not 0, or 0.
int EngineStatus(const std::string& text, std::size_t& lines) {
  Velmora2Analysis* analysis = nullptr;
  const int status = Velmora2Frontend_Analyze(SharedFrontend(), text.data(), text.size(), &analysis, nullptr);
  if (status != VELMORA2_FRONTEND_OK) return status;
  lines = Velmora2Analysis_LineCount(analysis);
  int result = 0;
  for (std::size_t i = 0; i < lines && result == 0; ++i) {
    int size = 0;
    unsigned char* wav = Velmora2_Synthe(Velmora2Analysis_LineShiftJis(analysis, i), 100, &size, nullptr);
    if (wav == nullptr) result = size;
    Velmora2_FreeWave(wav);
  }
  Velmora2Analysis_Free(analysis);
  return result;
}

TEST(EngineAcceptance, EveryLineIsSpoken) {
  const std::vector<std::string> texts = {
      "今日はいい天気です。", "ヴァイオリンが好き★です！", "2024年3月1日の10:30に、03-1234-5678へ電話。",
      "12345人、1億2000万円、50%、3.14、1/2", "1000000000000000000", "9999兆9999億9999万9999円",
      "ＮＨＫ、ＡＩとIT", "（注）「はい」…――と。", "?!?!", "、、、。。。", "ーーー", "ん", "っ",
      "１２３４５６７８９０１２３４５６", "0.000001", "-0", "1-2-3-4-5-6-7-8-9", "ﾃﾞｨｽﾞﾆｰ",
  };
  for (const std::string& text : texts) {
    std::size_t lines = 0;
    EXPECT_EQ(EngineStatus(text, lines), 0) << text;
  }
}

TEST(EngineAcceptance, LongTextsAreCutIntoLinesTheEngineTakes) {
  std::string sentences;
  for (int i = 0; i < 60; ++i) sentences += "東京都の国際会議には約五十人が集まり、新しい計画について話し合いました。";
  std::string noPauses;
  for (int i = 0; i < 150; ++i) noPauses += "大きな家の";
  std::string compound;
  for (int i = 0; i < 500; ++i) compound += "国際";
  std::string numbers;
  for (int i = 0; i < 200; ++i) numbers += "123456789円と";
  struct Long {
    std::string text;
    std::size_t minimumLines;
  };
  const Long texts[] = {{sentences, 3}, {noPauses, 2}, {compound, 2}, {numbers, 3}};
  for (const Long& text : texts) {
    std::size_t lines = 0;
    EXPECT_EQ(EngineStatus(text.text, lines), 0) << text.text.substr(0, 30);
    EXPECT_GE(lines, text.minimumLines) << text.text.substr(0, 30);
  }
}

}  // namespace
}  // namespace velmora2

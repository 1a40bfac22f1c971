// Hard text people paste in: addresses and long compounds, symbols and
// units, special readings, brackets and quotes, postal codes and latin
// words. Each kind is a table of texts and the notation written for them;
// every line must be accepted by the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/shift_jis.h"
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

bool EngineAccepts(const std::string& line) {
  std::string shiftJis;
  if (!frontend::NotationToShiftJis(line, shiftJis)) return false;
  int size = 0;
  unsigned char* wav = Velmora2_Synthe(shiftJis.c_str(), 100, &size, nullptr);
  if (wav == nullptr) return false;
  Velmora2_FreeWave(wav);
  return true;
}

void ExpectNotations(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const std::string notation = Notation(SharedFrontend(), c.text);
    EXPECT_EQ(notation, c.notation) << c.text;
    EXPECT_TRUE(EngineAccepts(notation)) << c.text << ": the engine refuses " << notation;
  }
}

TEST(HardText, AddressPartsAndLongCompoundsArePhrased) {
  ExpectNotations({
      // 都道府県 and 市区町村 each end a phrase, with the nucleus before
      // the suffix as the dictionary's combination rule says.
      {"京都府京都市左京区吉田", "きょーと'ふ/きょーと'_シ/さきょ'ーく/よしだ。"},
      {"神奈川県横浜市", "かながわ'けん/よこはま'し。"},
      {"東京都新宿区西新宿二丁目",
       "とーきょ'ーと/しんじゅク'く/に_シし'んじゅく/<NUMK VAL=2 COUNTER=ちょ'ーめ MODE=EaA>。"},
      // A long compound in parts, each ending in its suffix.
      {"国土交通省道路局企画課", "こくどこーつーしょーどーろ'きょく/きかくか。"},
      {"新型感染症対策本部会議", "しんがたかんせんしょー/たいさくほんぶか'いぎ。"},
  });
}

TEST(HardText, SymbolsAndUnits) {
  ExpectNotations({
      {"3+4=7", "<NUMK VAL=3>/た'す/<NUMK VAL=4>わ/<NUMK VAL=7>。"},
      {"今日の気分は★です", "きょ'ーの/き'ぶんわ/ほ'しです。"},
      {"東京→大阪", "とーきょー、おーさか。"},
      {"歌おう♪", "うたおー。"},
      {"20m²", "<NUMK VAL=20 COUNTER=へーほーめ'ーとる>。"},
      {"1.5L", "<NUMK VAL=1 COUNTER=てん MODE=TaO>/ごり'っとる。"},
      {"500mL", "<NUMK VAL=500 COUNTER=みりり'っとる>。"},
      {"16GB", "<NUMK VAL=16 COUNTER=ぎがば'いと>。"},
      // km, kg and cm change the number's sound (ひゃっきろ, じゅっせんち).
      {"100km", "<NUMK VAL=100 COUNTER=きろめ'ーとる MODE=DaA>。"},
      {"3kg", "<NUMK VAL=3 COUNTER=きろぐ'らむ MODE=DaA>。"},
      {"30cm", "<NUMK VAL=30 COUNTER=せんちめ'ーとる MODE=BaA>。"},
      // The counter does not run into the noun after it.
      {"1.2%上昇", "<NUMK VAL=1 COUNTER=てん MODE=TaO>/にぱーせ'んと/じょーしょー。"},
      {"30名", "<NUMK VAL=30 COUNTER=めー MODE=AaH>。"},
      {"10文字", "<NUMK VAL=10 COUNTER=もじ MODE=AaH>。"},
  });
}

TEST(HardText, SpecialReadings) {
  ExpectNotations({
      {"110番", "ひゃくと'ーばん。"},
      {"119番", "<NUMK VAL=119 COUNTER=ばん>。"},
      {"G20の会議", "じーに'じゅーの/か'いぎ。"},
      {"G7", "じーせ'ぶん。"},
      // A weekday in brackets after a date, in full and without pauses.
      {"3月3日(金)は休み", "<NUMK VAL=3 COUNTER=がつ>/みっか/きんよ'ーびわ/やすみ。"},
      {"12月24日（火）の予定", "<NUMK VAL=12 COUNTER=がつ>/<NUMK VAL=24 COUNTER=にち>/かよ'ーびの/よてー。"},
      // Not after a date: a bracket as any other.
      {"会議（金）", "か'いぎ、き'ん。"},
  });
}

TEST(HardText, BracketsAndQuotes) {
  ExpectNotations({
      // A particle after a closing bracket joins the phrase before it.
      {"新製品（試作品）は来月", "しんせ'ーひん、_シさク'ひんわ/ら'いげつ。"},
      {"会議（午後）に出る", "か'いぎ、ご'ごに/で'る。"},
      // Other words after it begin a phrase after a pause.
      {"（注）この値", "ちゅー、この/ね。"},
      // Quotation marks part the words but are not said.
      {"「うん」か「ううん」で", "う'んか/う'ーんで。"},
      {"彼は「はい」と言った", "か'れわ/は'いと/いった'。"},
      {"映画『七人の侍』を見た", "えーが/しちにんのさむらいお/み'た。"},
  });
}

TEST(HardText, PostalCodes) {
  ExpectNotations({
      {"〒150-0002東京都", "ゆーびんば'んごー/<NUM VAL=150-0002>/とーきょ'ーと。"},
      {"〒 100-0001", "ゆーびんば'んごー/<NUM VAL=100-0001>。"},
      {"郵便番号は〒060-0001", "ゆーびんばんご'ーわ/<NUM VAL=060-0001>。"},
  });
}

TEST(HardText, LatinWordsAreSpelledAsOneWord) {
  ExpectNotations({
      {"aaaa", "えーえーえーえ'ー。"},
      {"xyzは何の略", "えっ_クすわいぜ'っとわ/な'にの/りゃ'く。"},
      // However the analysis cuts a run of one letter, it is spelled alike.
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "えーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえーえ'ー。"},
      // The article a is said ア with its noun.
      {"I have a pen", "あ'い/は'ぶ/あぺ'ん。"},
      // Words the dictionary knows are read as words.
      {"Hello world", "は'ろー/わ'ーるど。"},
  });
}

// One warning for each spelled word, which names the user dictionary; a
// word longer than the limit is cut, with one warning too.
TEST(HardText, SpelledWordsWarnOncePointingToTheUserDictionary) {
  struct WarningCase {
    std::string text;
    std::size_t warnings;
    int kind;
  };
  const std::vector<WarningCase> cases = {
      {"aaaa", 1, VELMORA2_WARNING_RESPELLED},
      {std::string(40, 'a'), 1, VELMORA2_WARNING_DROPPED},
      {"xyzとqqq", 2, VELMORA2_WARNING_RESPELLED},
      {"NHK", 0, 0},
  };
  for (const WarningCase& c : cases) {
    Velmora2Analysis* analysis = nullptr;
    ASSERT_EQ(Velmora2Frontend_Analyze(SharedFrontend(), c.text.data(), c.text.size(), &analysis, nullptr),
              VELMORA2_FRONTEND_OK);
    ASSERT_EQ(Velmora2Analysis_WarningCount(analysis), c.warnings) << c.text;
    for (std::size_t k = 0; k < c.warnings; ++k) {
      const Velmora2Warning* warning = Velmora2Analysis_Warning(analysis, k);
      EXPECT_EQ(warning->kind, c.kind) << c.text;
      EXPECT_NE(std::string(warning->message).find("user dictionary (-u)"), std::string::npos) << warning->message;
    }
    Velmora2Analysis_Free(analysis);
  }
}

}  // namespace
}  // namespace velmora2

// The notation as phrases and back, as the page edits it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/sjis.h"
#include "tools/velmora2-server/phrases.h"
#include "velmora2.h"

namespace velmora2 {
namespace server {
namespace {

// Phrases written compactly: morae joined by ".", then "|accent|mark".
std::string Show(const std::vector<Phrase>& phrases) {
  std::string shown;
  for (const Phrase& phrase : phrases) {
    if (!shown.empty()) shown += " ";
    for (std::size_t i = 0; i < phrase.morae.size(); ++i) shown += (i ? "." : "") + phrase.morae[i];
    shown += "|" + std::to_string(phrase.accent) + "|" + phrase.pause + phrase.boundary;
  }
  return shown;
}

TEST(PhrasesTest, SplitsIntoMoraeAccentsAndMarks) {
  const struct {
    const char* notation;
    const char* phrases;
  } cases[] = {
      {"きょ'うわ/い'い/て'んきです。", "きょ.う.わ|1|/ い.い|1|/ て.ん.き.で.す|1|。"},
      {"キ゜ャ_シュッとーン", "キ゜ャ._シュ.ッ.と.ー.ン|0|"},
      {"ぎゅ'うにゅうを、<NUMK VAL=3 COUNTER=ほん>/か'いました。",
       "ぎゅ.う.にゅ.う.を|1|、 <NUMK VAL=3 COUNTER=ほん>|0|/ か.い.ま.し.た|1|。"},
      {"あし'たわ;あめ'+ですか?", "あ.し.た.わ|2|; あ.め|2|+ で.す.か|0|?"},
      {"か'さ'た", "か.さ.た|2|"},              // the last accent mark counts
      {"か&さ,た.", "か.さ|0|, た|0|."},        // "&" is nothing inside a phrase
      {"か/、さ", "か|0|、 さ|0|"},             // a pause after a boundary replaces it
      {"かさ た", "か.さ|0|"},                  // reading stops at a space
      {"'かャ漢", "かャ.漢|0|"},                // an accent mark before any mora is dropped
      {"ンャ", "ン.ャ|0|"},                     // a small kana after ン stands alone
      {"<NUM VAL=1", "<NUM VAL=1|0|"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Show(SplitPhrases(c.notation)), c.phrases) << c.notation;
  }
}

TEST(PhrasesTest, JoinWritesTheNotationBack) {
  for (const char* notation : {"きょ'うわ/い'い/て'んきです。", "キ゜ャ_シュッとーン", "あし'たわ;あめ'+ですか?",
                               "ぎゅ'うにゅうを、<NUMK VAL=3 COUNTER=ほん>/か'いました。", "かさ,た."}) {
    std::string joined, error;
    ASSERT_TRUE(JoinPhrases(SplitPhrases(notation), joined, error)) << error;
    EXPECT_EQ(joined, notation);
  }
  // Phrases with no mark between them are joined by "/".
  std::vector<Phrase> phrases(2);
  phrases[0].morae = {"か", "さ"};
  phrases[0].accent = 1;
  phrases[1].morae = {"た"};
  std::string joined, error;
  ASSERT_TRUE(JoinPhrases(phrases, joined, error)) << error;
  EXPECT_EQ(joined, "か'さ/た");
}

// The WAV image of UTF-8 notation, or the status as text.
std::string Speak(const std::string& notation) {
  int size = 0;
  unsigned char* wav = Velmora2_Synthe(testing::Sjis(notation).c_str(), 100, &size, nullptr);
  if (wav == nullptr) return "status " + std::to_string(size);
  std::string image(reinterpret_cast<const char*>(wav), static_cast<std::size_t>(size));
  Velmora2_FreeWave(wav);
  return image;
}

// What the page shows is what the library says: notation written back from
// its phrases sounds exactly like the notation itself.
TEST(PhrasesTest, WrittenBackTheNotationSoundsTheSame) {
  for (const char* notation : {"きょ'うわ/い'い/て'んきです。", "か'さ'た/な'", "か&さ'/た。", "'かさ",
                               "あし'たわ;あめ'+ですか?", "ぎゅ'うにゅうを、<NUMK VAL=3 COUNTER=ほん>/か'いました。",
                               "キ゜ャ_シュッとーン、こ'ん.にちわ", "か'さ た'"}) {
    std::string joined, error;
    ASSERT_TRUE(JoinPhrases(SplitPhrases(notation), joined, error)) << error;
    const std::string original = Speak(notation);
    ASSERT_GT(original.size(), 44u) << notation << ": " << original;
    EXPECT_TRUE(Speak(joined) == original) << notation << " written back as " << joined;
  }
}

TEST(PhrasesTest, JoinRefusesWhatWouldReadBackAsSomethingElse) {
  const struct {
    std::vector<std::string> morae;
    int accent;
    const char* pause;
    const char* boundary;
  } cases[] = {
      {{}, 0, "", ""},
      {{"か"}, 2, "", ""},
      {{"か"}, -1, "", ""},
      {{"か", ""}, 0, "", ""},
      {{"かさ"}, 0, "", ""},
      {{"か'"}, 0, "", ""},
      {{"か/"}, 0, "", ""},
      {{"か "}, 0, "", ""},
      {{"か"}, 0, "!", ""},
      {{"か"}, 0, "", "、"},
  };
  for (const auto& c : cases) {
    Phrase phrase;
    phrase.morae = c.morae;
    phrase.accent = c.accent;
    phrase.pause = c.pause;
    phrase.boundary = c.boundary;
    std::string joined, error;
    EXPECT_FALSE(JoinPhrases({phrase}, joined, error)) << joined;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace server
}  // namespace velmora2

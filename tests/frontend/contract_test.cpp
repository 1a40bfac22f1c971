// The front end's contract with the engine and its callers: every line it
// writes is accepted by the engine, whatever the size of what it is given
// (long decimals, a long user-dictionary reading, a long text without a
// break), and a user dictionary's surfaces are bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/accent_phrases.h"
#include "frontend/user_dictionary.h"
#include "tests/frontend/test_frontend.h"
#include "velmora2.h"
#include "velmora2_frontend.h"

namespace velmora2 {
namespace {

using testing::SharedFrontend;

// Analyses `text`: every line must be accepted by the engine; returns the
// analysis (to be freed) for further checks.
Velmora2Analysis* AnalyseAccepted(Velmora2Frontend* frontend, const std::string& text, const std::string& label) {
  Velmora2Analysis* analysis = nullptr;
  EXPECT_EQ(Velmora2Frontend_Analyze(frontend, text.data(), text.size(), &analysis, nullptr), VELMORA2_FRONTEND_OK)
      << label;
  if (analysis == nullptr) return nullptr;
  for (std::size_t i = 0; i < Velmora2Analysis_LineCount(analysis); ++i) {
    int size = 0;  // the status on failure
    unsigned char* wav = Velmora2_Synthe(Velmora2Analysis_LineShiftJis(analysis, i), 100, &size, nullptr);
    EXPECT_NE(wav, nullptr) << label << ": the engine refuses line " << i << " with status " << size << ": "
                            << std::string(Velmora2Analysis_Line(analysis, i)).substr(0, 200);
    Velmora2_FreeWave(wav);
  }
  return analysis;
}

bool HasWarning(const Velmora2Analysis* analysis, int kind) {
  for (std::size_t i = 0; i < Velmora2Analysis_WarningCount(analysis); ++i) {
    if (Velmora2Analysis_Warning(analysis, i)->kind == kind) return true;
  }
  return false;
}

// A decimal part longer than the engine reads in a quantity is read digit
// by digit: every digit once, in order, with a warning.
TEST(FrontendContract, LongDecimalsAreReadDigitByDigit) {
  for (std::size_t decimals : {80u, 81u, 82u, 200u, 1000u}) {
    for (const char* counter : {"", "%"}) {
      std::string fraction;
      for (std::size_t i = 0; i < decimals; ++i) fraction.push_back(static_cast<char>('0' + (i * 3 + 1) % 10));
      const std::string text = "12." + fraction + counter;
      Velmora2Analysis* analysis = AnalyseAccepted(SharedFrontend(), text, std::to_string(decimals) + " decimals");
      ASSERT_NE(analysis, nullptr);
      std::string read;
      for (std::size_t i = 0; i < Velmora2Analysis_LineCount(analysis); ++i) {
        for (const char* c = Velmora2Analysis_Line(analysis, i); *c != '\0'; ++c) {
          if (*c >= '0' && *c <= '9') read.push_back(*c);
        }
      }
      if (decimals > 80) {
        EXPECT_EQ(read, "12" + fraction) << decimals << " decimals";
        EXPECT_TRUE(HasWarning(analysis, VELMORA2_WARNING_DIGITS)) << decimals << " decimals";
      }
      Velmora2Analysis_Free(analysis);
    }
  }
}

// A user dictionary's reading longer than the engine takes in one phrase
// is cut into phrases it takes, its morae all said.
TEST(FrontendContract, LongUserReadingsAreCutIntoPhrases) {
  for (std::size_t morae : {128u, 129u, 255u, 256u, 300u, 1000u}) {
    Velmora2Frontend* frontend = nullptr;
    ASSERT_EQ(Velmora2Frontend_Open(nullptr, &frontend), VELMORA2_FRONTEND_OK);
    std::string reading;
    for (std::size_t i = 0; i < morae; ++i) reading += i == 2 ? "か'" : "か";
    const std::string words = "ナガイ\t" + reading + "\n";
    ASSERT_EQ(Velmora2Frontend_AddUserWords(frontend, words.data(), words.size(), nullptr), VELMORA2_FRONTEND_OK);
    Velmora2Analysis* analysis = AnalyseAccepted(frontend, "ナガイです。", std::to_string(morae) + " morae");
    ASSERT_NE(analysis, nullptr);
    std::size_t said = 0;
    for (std::size_t i = 0; i < Velmora2Analysis_PhraseCount(analysis); ++i) {
      const Velmora2Phrase* phrase = Velmora2Analysis_Phrase(analysis, i);
      EXPECT_LE(phrase->mora_count, frontend::kMaxWordPhraseMorae);
      said += phrase->mora_count;
    }
    EXPECT_EQ(said, morae + 2) << "the reading and です";  // で, す
    EXPECT_EQ(Velmora2Analysis_Phrase(analysis, 0)->accent, 3);
    Velmora2Analysis_Free(analysis);
    Velmora2Frontend_Close(frontend);
  }
}

// A surface may be at most kMaxUserSurface code points long; a longer one
// is a malformed line, so that looking words up stays cheap.
TEST(FrontendContract, UserSurfacesHaveALengthCap) {
  Velmora2Frontend* frontend = nullptr;
  ASSERT_EQ(Velmora2Frontend_Open(nullptr, &frontend), VELMORA2_FRONTEND_OK);
  std::string longest;
  for (std::size_t i = 0; i < frontend::kMaxUserSurface; ++i) longest += "ぬ";
  const std::string fits = longest + "\tぬ\n";
  EXPECT_EQ(Velmora2Frontend_AddUserWords(frontend, fits.data(), fits.size(), nullptr), VELMORA2_FRONTEND_OK);
  const std::string tooLong = "x\tえっくす\n" + longest + "ぬ\tぬ\n";
  std::size_t line = 0;
  EXPECT_EQ(Velmora2Frontend_AddUserWords(frontend, tooLong.data(), tooLong.size(), &line),
            VELMORA2_FRONTEND_USER_DICTIONARY_SYNTAX);
  EXPECT_EQ(line, 2u);
  // The longest surface is still found in a text.
  Velmora2Analysis* analysis = AnalyseAccepted(frontend, "あ" + longest + "あ", "the longest surface");
  ASSERT_NE(analysis, nullptr);
  EXPECT_EQ(std::string(Velmora2Analysis_Line(analysis, 0)), "あ'/ぬ/あ'。");
  Velmora2Analysis_Free(analysis);
  Velmora2Frontend_Close(frontend);
}

// A long text without any break is analysed in pieces, not refused: its
// lines are all accepted, and one warning says it was cut.
TEST(FrontendContract, TextsWithoutBreaksAreCut) {
  // 600,000 kana in no order (1.8 MB of UTF-8), which MeCab refuses to
  // analyse in one piece.
  const std::string kana = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん";
  const std::size_t count = kana.size() / 3;
  std::string text;
  unsigned long long state = 1;
  for (std::size_t i = 0; i < 600000; ++i) {
    state = (state * 1103515245ULL + 12345ULL) % 2147483648ULL;
    text += kana.substr(3 * ((state >> 16) % count), 3);
  }
  Velmora2Analysis* analysis = AnalyseAccepted(SharedFrontend(), text, "a text without breaks");
  ASSERT_NE(analysis, nullptr);
  std::size_t cuts = 0;
  for (std::size_t i = 0; i < Velmora2Analysis_WarningCount(analysis); ++i) {
    const std::string message = Velmora2Analysis_Warning(analysis, i)->message;
    if (message.find("analysis") != std::string::npos) ++cuts;
  }
  EXPECT_EQ(cuts, 1u);
  Velmora2Analysis_Free(analysis);
}

}  // namespace
}  // namespace velmora2

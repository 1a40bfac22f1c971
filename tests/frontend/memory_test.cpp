// Every allocation of a conversion may fail: each failure is reported as
// the out-of-memory status, and nothing is left behind (the sanitizer build
// checks for leaks).
#include <gtest/gtest.h>

#include <string>

#include "frontend/ssml_reader.h"
#include "tests/frontend/failing_new.h"
#include "velmora2_frontend.h"
#include "velmora2_speech.h"

namespace velmora2 {
namespace {

using testing::FailNewNumber;
using testing::NewCount;

// Each test repeats one call with its first allocation failing, then its second, and so on, until
// a run makes fewer allocations than the number set to fail: in that run nothing failed, so it
// must succeed. FailNewNumber arms the failure just before the call, NewCount tells how far the
// call got, and FailNewNumber(0) disarms it before the checks, which may allocate themselves.
// Where an object is shared by the runs, the final success also shows that the failures before it
// left the object usable.
TEST(FrontendMemory, EveryFailedAllocationOfAConversionIsReported) {
  Velmora2Frontend* frontend = nullptr;
  ASSERT_EQ(Velmora2Frontend_Open(nullptr, &frontend), VELMORA2_FRONTEND_OK);
  const std::string words = "ベロモラ\tべろ'もら\n";
  ASSERT_EQ(Velmora2Frontend_AddUserWords(frontend, words.data(), words.size(), nullptr), VELMORA2_FRONTEND_OK);
  // Mixes a user word, a counted number, a price with a comma, latin letters and a symbol, so that
  // allocations fail while different kinds of text are converted.
  const std::string text = "ベロモラは3本のペンと1,234円、NHK★を買った。";
  long failures = 0;
  for (long n = 1;; ++n) {
    Velmora2Analysis* analysis = nullptr;
    FailNewNumber(n);
    const int status = Velmora2Frontend_Analyze(frontend, text.data(), text.size(), &analysis, nullptr);
    // Read before FailNewNumber(0), which starts the count anew; after it the loop could not tell
    // whether the call had reached allocation n.
    const long made = NewCount();
    FailNewNumber(0);
    // If the conversion makes 150 allocations, runs 1 to 150 each fail one, and run 151 counts
    // 150, which is less than 151, and ends the loop.
    if (made < n) {
      // No allocation failed: the conversion is complete.
      ASSERT_EQ(status, VELMORA2_FRONTEND_OK);
      EXPECT_EQ(Velmora2Analysis_LineCount(analysis), 1u);
      Velmora2Analysis_Free(analysis);
      break;
    }
    ++failures;
    EXPECT_EQ(status, VELMORA2_FRONTEND_OUT_OF_MEMORY) << "allocation " << n;
    EXPECT_EQ(analysis, nullptr);
  }
  // Were the replaced operator new not in effect, the count would stay 0 and the loop would end at
  // its first run with nothing tested; this floor catches that.
  EXPECT_GT(failures, 100);
  Velmora2Frontend_Close(frontend);
}

TEST(FrontendMemory, FailedAllocationsWhileAddingWords) {
  Velmora2Frontend* frontend = nullptr;
  ASSERT_EQ(Velmora2Frontend_Open(nullptr, &frontend), VELMORA2_FRONTEND_OK);
  const std::string words = "ベロモラ\tべろ'もら\n新宿\tしんじゅく\n";
  for (long n = 1;; ++n) {
    FailNewNumber(n);
    // Every run adds the same two words to the same converter, so a failed call must not stop a
    // later one from taking them.
    const int status = Velmora2Frontend_AddUserWords(frontend, words.data(), words.size(), nullptr);
    const long made = NewCount();
    FailNewNumber(0);
    if (made < n) {
      ASSERT_EQ(status, VELMORA2_FRONTEND_OK);
      break;
    }
    EXPECT_EQ(status, VELMORA2_FRONTEND_OUT_OF_MEMORY) << "allocation " << n;
  }
  Velmora2Frontend_Close(frontend);
}

TEST(FrontendMemory, FailedAllocationsWhileOpening) {
  // MeCab handles some of its own failed allocations while it loads the
  // dictionary and reports others as a failed load. Whatever the status, a
  // converter that opens works, one that does not is not made, and nothing
  // leaks.
  for (long n = 1;; ++n) {
    Velmora2Frontend* frontend = nullptr;
    FailNewNumber(n);
    const int status = Velmora2Frontend_Open(nullptr, &frontend);
    const long made = NewCount();
    FailNewNumber(0);
    if (made < n) {
      ASSERT_EQ(status, VELMORA2_FRONTEND_OK);
      Velmora2Frontend_Close(frontend);
      break;
    }
    // Allocation n failed and yet the converter opened, so it has to prove itself on a word from
    // the dictionary before the next n is tried.
    if (status == VELMORA2_FRONTEND_OK) {
      Velmora2Analysis* analysis = nullptr;
      // The length is in bytes: 雨 takes three in UTF-8.
      ASSERT_EQ(Velmora2Frontend_Analyze(frontend, "雨", 3, &analysis, nullptr), VELMORA2_FRONTEND_OK) << n;
      EXPECT_STREQ(Velmora2Analysis_Line(analysis, 0), "あ'め。") << n;
      Velmora2Analysis_Free(analysis);
      Velmora2Frontend_Close(frontend);
      continue;
    }
    EXPECT_TRUE(status == VELMORA2_FRONTEND_OUT_OF_MEMORY || status == VELMORA2_FRONTEND_NO_DICTIONARY) << n;
    EXPECT_EQ(frontend, nullptr);
  }
}

TEST(FrontendMemory, EveryFailedAllocationOfASpeechCallIsReported) {
  Velmora2Frontend* frontend = nullptr;
  ASSERT_EQ(Velmora2Frontend_Open(nullptr, &frontend), VELMORA2_FRONTEND_OK);
  struct Case {
    int kind;
    std::string input;
  };
  // One input per kind: notation with a tag and two lines, and plain text with two sentences.
  for (const Case& c : {Case{VELMORA2_INPUT_NOTATION, "<NUMK VAL=3 COUNTER=ほん>,か'った。\nあ'め。"},
                        Case{VELMORA2_INPUT_TEXT, "3本のペンを買った。雨です。"}}) {
    Velmora2SpeechOptions options;
    Velmora2SpeechOptions_Init(&options);
    options.pitch = 3;
    options.rate = 450;
    options.volume = 300;
    options.sample_rate = 16000;
    // Counted afresh for each input, so that neither can hide behind the failures of the other.
    long failures = 0;
    for (long n = 1;; ++n) {
      Velmora2Speech* speech = nullptr;
      // Nothing is set here, so the status compared below has to come from the call, even when
      // memory has run out.
      Velmora2SpeechError error;
      FailNewNumber(n);
      const int status =
          Velmora2Speech_Render(frontend, c.kind, c.input.data(), c.input.size(), &options, &speech, &error);
      const long made = NewCount();
      FailNewNumber(0);
      if (made < n) {
        ASSERT_EQ(status, VELMORA2_FRONTEND_OK) << error.message;
        EXPECT_NE(Velmora2Speech_Trace(speech)[0], '\0');
        Velmora2Speech_Free(speech);
        break;
      }
      ++failures;
      EXPECT_EQ(status, VELMORA2_FRONTEND_OUT_OF_MEMORY) << "allocation " << n;
      EXPECT_EQ(error.status, status);
      EXPECT_EQ(speech, nullptr);
    }
    EXPECT_GT(failures, 20) << c.input;
  }
  // The tag expansion too.
  const std::string tagged = "<NUMK VAL=3 COUNTER=ほん>";
  for (long n = 1;; ++n) {
    std::size_t needed = 0;
    FailNewNumber(n);
    // With a null buffer of size 0 the call must still give OK once no allocation fails.
    const int status = Velmora2Frontend_ExpandTags(tagged.data(), tagged.size(), nullptr, 0, &needed);
    const long made = NewCount();
    FailNewNumber(0);
    if (made < n) {
      ASSERT_EQ(status, VELMORA2_FRONTEND_OK);
      break;
    }
    EXPECT_EQ(status, VELMORA2_FRONTEND_OUT_OF_MEMORY) << "allocation " << n;
  }
  Velmora2Frontend_Close(frontend);
}

// The SSML reader's own allocations and expat's, which come from the same
// operator new: each failure gives the status and leaves the caller's
// pieces and warnings as they were.
TEST(FrontendMemory, EveryFailedAllocationOfAnSsmlDocumentIsReported) {
  const std::string document =
      "<?xml version=\"1.0\"?>\n<speak xml:lang=\"ja\" foo=\"1\"><p><s>今日は<sub alias=\"とうきょう\">東京</sub>"
      "<mark name=\"a\"/></s><s><prosody rate=\"fast\" pitch=\"+2st\">晴れ<break time=\"300ms\"/></prosody>"
      "<say-as interpret-as=\"date\">2024-01-04</say-as><say-as interpret-as=\"characters\">A漢</say-as>"
      "<phoneme ph=\"べろ'もら\">x</phoneme></s></p></speak>";
  long failures = 0;
  for (long n = 1;; ++n) {
    // Both vectors start with one element, so that a failed read which clears them or leaves a
    // partial result behind is noticed.
    std::vector<frontend::SpeechPiece> pieces(1);
    std::vector<std::string> warnings{"before"};
    frontend::SsmlProblem problem;
    // Armed only after the vectors are built, so that their own allocations are neither failed nor
    // counted.
    FailNewNumber(n);
    const int status = frontend::ReadSsml(document.data(), document.size(), &pieces, &warnings, &problem);
    const long made = NewCount();
    FailNewNumber(0);
    if (made < n) {
      ASSERT_EQ(status, VELMORA2_FRONTEND_OK) << problem.message;
      EXPECT_EQ(pieces.size(), 9u);
      EXPECT_EQ(warnings, (std::vector<std::string>{"before", "line 2, column 1: ignored the attribute foo of <speak>"}));
      break;
    }
    ++failures;
    EXPECT_EQ(status, VELMORA2_FRONTEND_OUT_OF_MEMORY) << "allocation " << n << ": " << problem.message;
    EXPECT_EQ(problem.status, VELMORA2_FRONTEND_OUT_OF_MEMORY) << "allocation " << n;
    EXPECT_EQ(problem.message, "out of memory") << "allocation " << n;
    EXPECT_EQ(pieces.size(), 1u) << "allocation " << n;
    EXPECT_EQ(warnings, std::vector<std::string>{"before"}) << "allocation " << n;
  }
  EXPECT_GT(failures, 50);
}

}  // namespace
}  // namespace velmora2

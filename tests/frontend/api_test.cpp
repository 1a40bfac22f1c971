// The C interface: opening, status codes, the analysis as data, the user
// dictionary and concurrent use.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/frontend/test_frontend.h"
#include "velmora2_frontend.h"

namespace velmora2 {
namespace {

using testing::Notation;
using testing::SharedFrontend;

// A null path selects the default dictionary. The expected string shows the notation the other
// tests rely on: the particle は is written わ as spoken, ' follows the accented mora, and /
// separates phrases.
TEST(FrontendOpen, DefaultDictionaryOpensAndConverts) {
  Velmora2Frontend* frontend = nullptr;
  ASSERT_EQ(Velmora2Frontend_Open(nullptr, &frontend), VELMORA2_FRONTEND_OK);
  EXPECT_EQ(Notation(frontend, "今日はいい天気です。"), "きょ'ーわ/い'い/て'んきです。");
  Velmora2Frontend_Close(frontend);
  // Closing null has to be harmless, so that a caller can close unconditionally after a failed
  // open.
  Velmora2Frontend_Close(nullptr);
}

TEST(FrontendOpen, MissingDictionaryIsReported) {
  // Starts as a non-null dummy, so the null check after the call proves that a failed open
  // overwrites the caller's pointer. The dummy must never be dereferenced or closed.
  Velmora2Frontend* frontend = reinterpret_cast<Velmora2Frontend*>(1);
  EXPECT_EQ(Velmora2Frontend_Open("/nonexistent/velmora2-dictionary", &frontend), VELMORA2_FRONTEND_NO_DICTIONARY);
  EXPECT_EQ(frontend, nullptr);
  // A folder without the dicrc MeCab needs.
  EXPECT_EQ(Velmora2Frontend_Open(VELMORA2_FRONTEND_TEST_DATA, &frontend), VELMORA2_FRONTEND_NO_DICTIONARY);
  // A dicrc beside a dictionary file that MeCab cannot load.
  char folder[] = "/tmp/velmora2-dictionary-XXXXXX";
  // mkdtemp replaces the X characters in place, which is why the template is a writable array and
  // why both paths are built only after this call.
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dicrc = std::string(folder) + "/dicrc";
  const std::string sysDic = std::string(folder) + "/sys.dic";
  // Both files get the same line of text. It is a plausible setting for dicrc but no binary
  // dictionary for sys.dic, so the open gets past the missing-dicrc case above and has to fail on
  // loading.
  for (const std::string& path : {dicrc, sysDic}) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("cost-factor = 800\n", file);
    std::fclose(file);
  }
  EXPECT_EQ(Velmora2Frontend_Open(folder, &frontend), VELMORA2_FRONTEND_NO_DICTIONARY);
  EXPECT_EQ(frontend, nullptr);
  // rmdir removes only empty folders, so both files go first.
  std::remove(dicrc.c_str());
  std::remove(sysDic.c_str());
  rmdir(folder);
  EXPECT_EQ(Velmora2Frontend_Open(nullptr, nullptr), VELMORA2_FRONTEND_INVALID_ARGUMENT);
}

// Each Analyze call here has one required argument null and the others valid, so a refusal can
// only come from that argument. The last parameter, the error offset, is null throughout because
// it is optional: the successful calls in later tests leave it out too. The accessors take a null
// analysis as an empty one and return null or 0.
TEST(FrontendAnalyze, NullArgumentsAreReported) {
  Velmora2Analysis* analysis = nullptr;
  EXPECT_EQ(Velmora2Frontend_Analyze(nullptr, "a", 1, &analysis, nullptr), VELMORA2_FRONTEND_INVALID_ARGUMENT);
  EXPECT_EQ(Velmora2Frontend_Analyze(SharedFrontend(), nullptr, 1, &analysis, nullptr),
            VELMORA2_FRONTEND_INVALID_ARGUMENT);
  EXPECT_EQ(Velmora2Frontend_Analyze(SharedFrontend(), "a", 1, nullptr, nullptr), VELMORA2_FRONTEND_INVALID_ARGUMENT);
  EXPECT_EQ(Velmora2Analysis_Line(nullptr, 0), nullptr);
  EXPECT_EQ(Velmora2Analysis_Phrase(nullptr, 0), nullptr);
  EXPECT_EQ(Velmora2Analysis_WarningCount(nullptr), 0u);
  EXPECT_STREQ(Velmora2Frontend_StatusText(VELMORA2_FRONTEND_BAD_UTF8), "the text is not valid UTF-8");
  EXPECT_STREQ(Velmora2Frontend_StatusText(42), "unknown status");
}

TEST(FrontendAnalyze, BadUtf8GivesTheOffsetOfTheBadSequence) {
  struct Case {
    std::string text;
    // Byte offset where the bad sequence starts, not where decoding noticed it. In the second case
    // あ fills bytes 0 to 2 and the cut-off sequence starts at 3, although the text runs out only
    // at 5.
    std::size_t offset;
  };
  const Case cases[] = {
      {"abc\xff", 3},                  // a byte that never starts a sequence
      {"\xe3\x81\x82\xe3\x81", 3},     // あ, then a sequence cut off at the end
      {"\xc0\xaf", 0},                 // an overlong "/"
      {"\xe0\x80\xaf", 0},             // an overlong three-byte form
      {"a\xed\xa0\x80", 1},            // a surrogate
      {"\xf4\x90\x80\x80", 0},         // above U+10FFFF
      {"\xe3\x81\x82\x82", 3},         // a continuation byte alone
      {"\xe3\x41\x82", 0},             // a lead byte before an ASCII byte
  };
  for (const Case& c : cases) {
    // The dummy pointer and the 999 below are values no case expects, so a call that left either
    // output untouched would fail the checks.
    Velmora2Analysis* analysis = reinterpret_cast<Velmora2Analysis*>(1);
    std::size_t offset = 999;
    EXPECT_EQ(Velmora2Frontend_Analyze(SharedFrontend(), c.text.data(), c.text.size(), &analysis, &offset),
              VELMORA2_FRONTEND_BAD_UTF8)
        << c.offset;
    EXPECT_EQ(offset, c.offset);
    EXPECT_EQ(analysis, nullptr);
  }
}

TEST(FrontendAnalyze, ReadsExactlyTheGivenLength) {
  const std::string text = "雨です。\xff";
  Velmora2Analysis* analysis = nullptr;
  // The text is 13 bytes: four characters of three bytes, then a stray 0xFF. Passing 12 leaves the
  // stray byte outside, and reading even one byte too far would give the bad UTF-8 status instead
  // of OK.
  ASSERT_EQ(Velmora2Frontend_Analyze(SharedFrontend(), text.data(), text.size() - 1, &analysis, nullptr),
            VELMORA2_FRONTEND_OK);
  ASSERT_EQ(Velmora2Analysis_LineCount(analysis), 1u);
  EXPECT_STREQ(Velmora2Analysis_Line(analysis, 0), "あ'めです。");
  Velmora2Analysis_Free(analysis);
  // Nothing to say: no line.
  ASSERT_EQ(Velmora2Frontend_Analyze(SharedFrontend(), "", 0, &analysis, nullptr), VELMORA2_FRONTEND_OK);
  // Empty input is a success with an empty result, not a null one, so the analysis still has to be
  // freed.
  EXPECT_EQ(Velmora2Analysis_LineCount(analysis), 0u);
  EXPECT_EQ(Velmora2Analysis_PhraseCount(analysis), 0u);
  Velmora2Analysis_Free(analysis);
}

// Checks the same sentence as structured data. Source positions are half-open ranges of UTF-8
// bytes: 今日は is three characters of three bytes, hence 0 to 9, and 天気です ends at 27. The closing 。
// at 27 to 30 lies outside the last phrase's range and notation and shows up only as its pause.
TEST(FrontendAnalyze, PhrasesAsData) {
  const std::string text = "今日はいい天気です。";
  Velmora2Analysis* analysis = nullptr;
  ASSERT_EQ(Velmora2Frontend_Analyze(SharedFrontend(), text.data(), text.size(), &analysis, nullptr),
            VELMORA2_FRONTEND_OK);
  ASSERT_EQ(Velmora2Analysis_PhraseCount(analysis), 3u);
  struct Expected {
    // One entry per mora, not per character: きょ is a single mora, so accent 1 puts the mark after
    // both of its characters.
    std::vector<std::string> morae;
    int accent;
    int pause;
    const char* notation;
    std::size_t begin;
    std::size_t end;
  };
  const Expected expected[] = {
      {{"きょ", "ー", "わ"}, 1, VELMORA2_PAUSE_NONE, "きょ'ーわ", 0, 9},
      {{"い", "い"}, 1, VELMORA2_PAUSE_NONE, "い'い", 9, 15},
      {{"て", "ん", "き", "で", "す"}, 1, VELMORA2_PAUSE_PERIOD, "て'んきです", 15, 27},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const Velmora2Phrase* phrase = Velmora2Analysis_Phrase(analysis, i);
    ASSERT_NE(phrase, nullptr);
    std::vector<std::string> morae(phrase->morae, phrase->morae + phrase->mora_count);
    EXPECT_EQ(morae, expected[i].morae);
    EXPECT_EQ(phrase->accent, expected[i].accent);
    EXPECT_EQ(phrase->pause, expected[i].pause);
    EXPECT_STREQ(phrase->notation, expected[i].notation);
    EXPECT_EQ(phrase->line, 0u);
    EXPECT_EQ(phrase->source_begin, expected[i].begin);
    EXPECT_EQ(phrase->source_end, expected[i].end);
  }
  // One past the last index gives null, so a caller may also loop until null.
  EXPECT_EQ(Velmora2Analysis_Phrase(analysis, 3), nullptr);
  // The Shift-JIS line: き ょ ' ー わ / ...
  const std::string sjis = Velmora2Analysis_LineShiftJis(analysis, 0);
  // Ten bytes: two each for き, ょ, ー and わ, one each for ' and /.
  EXPECT_EQ(sjis.substr(0, 10), "\x82\xab\x82\xe5'\x81\x5b\x82\xed/");
  EXPECT_EQ(sjis.substr(sjis.size() - 2), "\x81\x42");
  EXPECT_EQ(Velmora2Analysis_LineShiftJis(analysis, 1), nullptr);
  EXPECT_EQ(Velmora2Analysis_WarningCount(analysis), 0u);
  Velmora2Analysis_Free(analysis);
}

// ■ takes bytes 0 to 3, 雨 3 to 6 and the emoji, a four-byte sequence, 6 to 10. The warnings come
// in text order, and their positions refer to the input as given, not to the text left after
// dropping. The count is asserted first because the entries are dereferenced without a null check.
TEST(FrontendAnalyze, DroppedSymbolsAreListedInWarnings) {
  const std::string text = "■雨😀";
  Velmora2Analysis* analysis = nullptr;
  ASSERT_EQ(Velmora2Frontend_Analyze(SharedFrontend(), text.data(), text.size(), &analysis, nullptr),
            VELMORA2_FRONTEND_OK);
  ASSERT_EQ(Velmora2Analysis_WarningCount(analysis), 2u);
  const Velmora2Warning* star = Velmora2Analysis_Warning(analysis, 0);
  EXPECT_EQ(star->kind, VELMORA2_WARNING_DROPPED);
  EXPECT_STREQ(star->text, "■");
  EXPECT_EQ(star->source_begin, 0u);
  EXPECT_EQ(star->source_end, 3u);
  EXPECT_STREQ(star->message, "dropped \"■\" (no reading)");
  const Velmora2Warning* face = Velmora2Analysis_Warning(analysis, 1);
  EXPECT_STREQ(face->text, "😀");
  EXPECT_EQ(face->source_begin, 6u);
  EXPECT_EQ(face->source_end, 10u);
  EXPECT_EQ(Velmora2Analysis_Warning(analysis, 2), nullptr);
  // The line ends in 。 although the input has none: the converter closes the sentence itself.
  EXPECT_STREQ(Velmora2Analysis_Line(analysis, 0), "あ'め。");
  Velmora2Analysis_Free(analysis);
}

// Uses a converter of its own, since added words stay in it and would change the results of tests
// on the shared one. The steps build on each other: each AddUserWords call adds to the words
// already there.
TEST(FrontendUserDictionary, OverridesTheAnalysis) {
  Velmora2Frontend* frontend = nullptr;
  ASSERT_EQ(Velmora2Frontend_Open(nullptr, &frontend), VELMORA2_FRONTEND_OK);
  const std::string before = Notation(frontend, "ベロモラ二は新宿で話す。");
  // Covers the accepted syntax: a # comment, an empty line, and readings in either kana. A reading
  // without a mark gives an unaccented phrase, so シンジュク comes out as しんじゅく with no '.
  const std::string words = "# names\nベロモラ二\tべろも'らに\n\n新宿\tシンジュク\n";
  ASSERT_EQ(Velmora2Frontend_AddUserWords(frontend, words.data(), words.size(), nullptr), VELMORA2_FRONTEND_OK);
  const std::string after = Notation(frontend, "ベロモラ二は新宿で話す。");
  // Guards against a dictionary that already gives the wanted reading, in which case the next
  // check would prove nothing.
  EXPECT_NE(before, after);
  EXPECT_EQ(after, "べろも'らにわ/しんじゅくで/はな'す。");
  // Full-width and half-width forms of a surface are the same surface.
  const std::string latin = "Velmora\tベ'ルモラ\n";
  ASSERT_EQ(Velmora2Frontend_AddUserWords(frontend, latin.data(), latin.size(), nullptr), VELMORA2_FRONTEND_OK);
  EXPECT_EQ(Notation(frontend, "Ｖｅｌｍｏｒａです"), "べ'るもらです。");
  // A later entry replaces an earlier one.
  const std::string again = "新宿\tし'んじゅく\n";
  ASSERT_EQ(Velmora2Frontend_AddUserWords(frontend, again.data(), again.size(), nullptr), VELMORA2_FRONTEND_OK);
  EXPECT_EQ(Notation(frontend, "新宿"), "し'んじゅく。");
  Velmora2Frontend_Close(frontend);
}

TEST(FrontendUserDictionary, BadLinesAreRefusedWithTheirNumber) {
  struct Case {
    std::string tsv;
    std::size_t line;
  };
  const Case cases[] = {
      {"新宿 しんじゅく\n", 1},              // no tab
      {"# comment\n\tしんじゅく\n", 2},      // no surface
      {"a\tあ\nb\tbee\n", 2},                // latin letters in the reading
      {"a\tあ'い'う\n", 1},                  // two accent marks
      {"a\t'あ\n", 1},                       // a mark before any kana
      {"a\t\n", 1},                          // no reading
      {"x\tえっくす\na\xFF\tあ\n", 2},    // a surface that is not UTF-8
  };
  Velmora2Frontend* frontend = nullptr;
  ASSERT_EQ(Velmora2Frontend_Open(nullptr, &frontend), VELMORA2_FRONTEND_OK);
  for (const Case& c : cases) {
    std::size_t line = 0;
    EXPECT_EQ(Velmora2Frontend_AddUserWords(frontend, c.tsv.data(), c.tsv.size(), &line),
              VELMORA2_FRONTEND_USER_DICTIONARY_SYNTAX)
        << c.tsv;
    EXPECT_EQ(line, c.line) << c.tsv;
  }
  // Nothing of a refused text was added.
  EXPECT_NE(Notation(frontend, "a"), "あ。");
  std::size_t line = 0;
  EXPECT_EQ(Velmora2Frontend_LoadUserDictionary(frontend, "/nonexistent/words.tsv", &line),
            VELMORA2_FRONTEND_USER_DICTIONARY_UNREADABLE);
  // A directory can often be opened for reading on POSIX systems and fails only when read, so this
  // covers a different failure from the missing file above.
  EXPECT_EQ(Velmora2Frontend_LoadUserDictionary(frontend, "/", &line), VELMORA2_FRONTEND_USER_DICTIONARY_UNREADABLE);
  const std::string file = std::string(VELMORA2_FRONTEND_TEST_DATA) + "/user_words.tsv";
  ASSERT_EQ(Velmora2Frontend_LoadUserDictionary(frontend, file.c_str(), &line), VELMORA2_FRONTEND_OK);
  EXPECT_EQ(Notation(frontend, "ヴェルモラ2の声"), "べるも'らつーの/こ'え。");
  Velmora2Frontend_Close(frontend);
}

TEST(FrontendConcurrency, OneConverterOnManyThreads) {
  const std::vector<std::string> texts = {
      "今日はいい天気です。",
      "東京都に行きました。",
      "3本のペンと1,234円、10:30に会いましょう。",
      "NHKのニュースを見ましたか？",
      "勉強しています、でも難しい。",
  };
  Velmora2Frontend* frontend = nullptr;
  ASSERT_EQ(Velmora2Frontend_Open(nullptr, &frontend), VELMORA2_FRONTEND_OK);
  std::vector<std::string> expected;
  // The reference results are made on one thread before any other starts, so a mismatch later can
  // only come from concurrent use.
  for (const std::string& text : texts) expected.push_back(Notation(frontend, text));
  constexpr int kThreads = 6;
  // One counter per thread, sized before the threads start: each thread writes only its own
  // element, so no lock is needed.
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads run. The rest is
    // captured by reference and outlives them, as they are joined below.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 10; ++round) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
          if (Notation(frontend, texts[i]) != expected[i]) ++mismatches[t];
        }
        // Words added meanwhile touch none of these texts.
        if (t == 0) {
          const std::string words = "ベロモラ\tべろもら\n";
          Velmora2Frontend_AddUserWords(frontend, words.data(), words.size(), nullptr);
        }
      }
    });
  }
  // Joining comes before the counters are read and before the converter is closed, as running
  // threads still use both.
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
  Velmora2Frontend_Close(frontend);
}

}  // namespace
}  // namespace velmora2

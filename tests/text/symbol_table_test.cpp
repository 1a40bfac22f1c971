#include "tests/support/symbol_codes.h"
#include "text/symbol_table.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace velmora2 {
namespace {

using namespace testing::codes;

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Takes exactly two characters, so the result does not depend on a terminator behind them.
std::string Spelling(int code) { return std::string(SpellingOf(code), 2); }

// The symbol inventory as runs of consecutive codes that share the voiceless
// flag and the consonant class, with their spellings and vowel classes.
struct SymbolRun {
  int first;
  int last;
  const char* spellings;
  bool voiceless;
  int consonantClass;
  // One number for each code, in the order of the spellings. They are written out because the
  // vowel order varies: the run from 20 reads sa su si se so and so has the classes 1 3 2 4 5.
  const char* vowelClasses;
};

// A spelling may occur in two runs: 16 and 172 both read ki, the first a settled voiced mora, the
// second a candidate. A devoiced form has the vowel class of its voiced form plus 10, so kI has 12
// where ki has 2. It also lacks the voiceless flag, which keeps it from devoicing the mora before
// it.
const SymbolRun kRuns[] = {
    {0, 9, "## '' && ++ // ;; ,, ,, .. ??", false, 0, "0 0 0 0 0 0 0 0 0 0"},
    {10, 10, "aa", false, 1, "1"},
    {11, 11, "ii", false, 2, "2"},
    {12, 12, "uu", false, 3, "3"},
    {13, 13, "ee", false, 4, "4"},
    {14, 14, "oo", false, 5, "5"},
    {15, 19, "ka ki ku ke ko", true, 25, "1 2 3 4 5"},
    {20, 24, "sa su si se so", false, 11, "1 3 2 4 5"},
    {25, 29, "ta te to ti tu", true, 35, "1 4 5 2 3"},
    {30, 34, "na ni nu ne no", false, 29, "1 2 3 4 5"},
    {35, 38, "ha hi he ho", true, 22, "1 2 4 5"},
    {39, 43, "ma mi mu me mo", false, 27, "1 2 3 4 5"},
    {44, 48, "ra ri ru re ro", false, 33, "1 2 3 4 5"},
    {49, 58, "va vi vu ve vo ga gi gu ge go", false, 20, "1 2 3 4 5 1 2 3 4 5"},
    {59, 63, "za zu zi ze zo", false, 40, "1 3 2 4 5"},
    {64, 68, "da de do di du", false, 17, "1 4 5 2 3"},
    {69, 73, "ba bi bu be bo", false, 14, "1 2 3 4 5"},
    {74, 78, "pa pi pu pe po", true, 31, "1 2 3 4 5"},
    {79, 82, "ya yu ye yo", false, 39, "1 3 4 5"},
    {83, 86, "Ka Ku Ke Ko", true, 26, "1 3 4 5"},
    {87, 91, "Si Sa Su Se So", false, 10, "2 1 3 4 5"},
    {92, 96, "ci ca cu ce co", true, 16, "2 1 3 4 5"},
    {97, 100, "Na Nu Ne No", false, 30, "1 3 4 5"},
    {101, 104, "Ha Hu He Ho", false, 23, "1 3 4 5"},
    {105, 108, "Ma Mu Me Mo", false, 28, "1 3 4 5"},
    {109, 112, "Ra Ru Re Ro", false, 34, "1 3 4 5"},
    {113, 120, "Va Vu Ve Vo Ga Gu Ge Go", false, 21, "1 3 4 5 1 3 4 5"},
    {121, 125, "ji ja ju je jo", false, 24, "2 1 3 4 5"},
    {126, 126, "Du", false, 18, "3"},
    {127, 130, "Ba Bu Be Bo", false, 15, "1 3 4 5"},
    {131, 134, "Pa Pu Pe Po", true, 32, "1 3 4 5"},
    {135, 135, "Lu", true, 37, "3"},
    {136, 139, "wa wi we wo", false, 38, "1 2 4 5"},
    {140, 144, "Tu Ta Ti Te To", true, 36, "3 1 2 4 5"},
    {145, 149, "fu fa fi fe fo", false, 19, "3 1 2 4 5"},
    {150, 150, "xx", false, 6, "6"},
    {151, 152, "QQ --", false, 0, "0 0"},
    {153, 154, "kI kU", false, 25, "12 13"},
    {155, 156, "sU sI", false, 11, "13 12"},
    {157, 158, "tI tU", false, 35, "12 13"},
    {159, 159, "hI", false, 22, "12"},
    {160, 160, "fU", false, 19, "13"},
    {161, 162, "pI pU", false, 31, "12 13"},
    {163, 164, "SI SU", false, 10, "12 13"},
    {165, 166, "cI cU", false, 16, "12 13"},
    {167, 168, "TU TI", false, 36, "13 12"},
    {169, 169, "fI", false, 19, "12"},
    {170, 170, "II", false, 12, "12"},
    {171, 171, "UU", false, 13, "13"},
    {172, 173, "ki ku", true, 25, "2 3"},
    {174, 175, "su si", false, 11, "3 2"},
    {176, 177, "ti tu", true, 35, "2 3"},
    {178, 178, "hi", true, 22, "2"},
    {179, 179, "fu", false, 19, "3"},
    {180, 181, "pi pu", true, 31, "2 3"},
    {182, 183, "Si Su", false, 10, "2 3"},
    {184, 185, "ci cu", true, 16, "2 3"},
    {186, 187, "Tu Ti", true, 36, "3 2"},
    {188, 188, "fi", false, 19, "2"},
    {189, 193, "ga gi gu ge go", false, 20, "1 2 3 4 5"},
    {194, 197, "Ga Gu Ge Go", false, 21, "1 3 4 5"},
    {198, 198, "00", false, 0, "0"},
    {199, 199, "ss", false, 11, "11"},
    {200, 200, "SS", false, 10, "10"},
    {201, 203, "xg xm xn", false, 6, "8 9 7"},
};

TEST(SymbolTable, EveryRowMatchesTheInventory) {
  int nextCode = 0;
  for (const SymbolRun& run : kRuns) {
    ASSERT_EQ(run.first, nextCode) << "runs must cover every code in order";
    const std::vector<std::string> spellings = Words(run.spellings);
    const std::vector<std::string> vowels = Words(run.vowelClasses);
    // Both counts must match before the loop below indexes the words by code minus first; with a
    // word missing it would read past the end of the vector.
    ASSERT_EQ(static_cast<int>(spellings.size()), run.last - run.first + 1) << run.first;
    ASSERT_EQ(static_cast<int>(vowels.size()), run.last - run.first + 1) << run.first;
    for (int code = run.first; code <= run.last; ++code) {
      const std::size_t k = static_cast<std::size_t>(code - run.first);
      EXPECT_EQ(Spelling(code), spellings[k]) << "code " << code;
      EXPECT_EQ(IsVoiceless(code), run.voiceless) << "code " << code;
      EXPECT_EQ(ConsonantClass(code), run.consonantClass) << "code " << code;
      EXPECT_EQ(VowelClass(code), std::stoi(vowels[k])) << "code " << code;
    }
    nextCode = run.last + 1;
  }
  // The runs join without gaps, so ending at kSymbolCount shows that no row is missing at the end
  // either.
  EXPECT_EQ(nextCode, kSymbolCount);
}

TEST(SymbolTable, OperationsLookOnlyAtTheLowByte) {
  EXPECT_EQ(Spelling(256 + 15), "ka");
  EXPECT_TRUE(IsVoiceless(256 + 15));
  EXPECT_EQ(ConsonantClass(512 + 87), 10);
  // The sum is -244, whose low byte is 12, so a negative argument reads as uu.
  EXPECT_EQ(VowelClass(-256 + 12), 3);
  EXPECT_TRUE(IsBoundaryMark(256 + 2));
  EXPECT_EQ(DevoicedForm(256 + 172), 153);
  EXPECT_EQ(NasalGForm(256 + 189), 49);
}

// Codes 204 to 255 never occur; should one be asked about, it reads as no
// symbol rather than past the table.
TEST(SymbolTable, CodesPastTheTableReadAsNoSymbol) {
  for (int code = kSymbolCount; code < 256; ++code) {
    EXPECT_EQ(Spelling(code), "##") << code;
    EXPECT_FALSE(IsVoiceless(code)) << code;
    EXPECT_EQ(ConsonantClass(code), 0) << code;
    EXPECT_EQ(VowelClass(code), 0) << code;
  }
}

TEST(SymbolTable, Predicates) {
  for (int code = 0; code < kSymbolCount; ++code) {
    EXPECT_EQ(IsBoundaryMark(code), code >= 2 && code <= 9) << code;
    EXPECT_EQ(IsPauseMark(code), code >= 6 && code <= 9) << code;
    EXPECT_EQ(IsDevoicingCandidate(code), code >= 172 && code <= 188) << code;
    // 170 and 171 count as devoiced although no candidate leads to them: a long vowel mark after a
    // devoiced mora becomes one of these two.
    EXPECT_EQ(IsDevoicedMora(code), code >= 153 && code <= 171) << code;
    // The last range ends at 203 because the loop stops below kSymbolCount. 201 to 203 are the
    // assimilated forms of the moraic nasal 150.
    const bool onsetless = (code >= 10 && code <= 14) || code == 150 || code >= 201;
    EXPECT_EQ(IsOnsetless(code), onsetless) << code;
  }
}

TEST(SymbolTable, VoicedAndDevoicedFormsOfEveryCandidate) {
  struct Case {
    int candidate, voiced, devoiced;
  };
  const Case cases[] = {
      {kCandidateKi, kKi, kDevoicedKi},  {kCandidateKu, kKu, kDevoicedKu},  {kCandidateSu, kSu, kDevoicedSu},  {kCandidateSi, kSi, kDevoicedSi},  {kCandidateTi, kTi, kDevoicedTi},
      {kCandidateTu, kTu, kDevoicedTu},  {kCandidateHi, kHi, kDevoicedHi},  {kCandidateFu, kFu, kDevoicedFu}, {kCandidatePi, kPi, kDevoicedPi},  {kCandidatePu, kPu, kDevoicedPu},
      {kCandidateShi, kShi, kDevoicedShi},  {kCandidateShu, kShu, kDevoicedShu},  {kCandidateChi, kChi, kDevoicedChi},  {kCandidateChu, kChu, kDevoicedChu},  {kCandidateTsu, kTsu, kDevoicedTsu},
      {kCandidateTsi, kTsi, kDevoicedTsi}, {kCandidateFi, kFi, kDevoicedFi},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VoicedForm(c.candidate), c.voiced) << c.candidate;
    EXPECT_EQ(DevoicedForm(c.candidate), c.devoiced) << c.candidate;
    // The voiced form spells like the candidate; the devoiced form has the
    // same consonant letter and the vowel letter in upper case.
    const std::string spelling = Spelling(c.candidate);
    EXPECT_EQ(Spelling(c.voiced), spelling) << c.candidate;
    std::string devoiced = spelling;
    devoiced[1] = static_cast<char>(devoiced[1] - 'a' + 'A');
    EXPECT_EQ(Spelling(c.devoiced), devoiced) << c.candidate;
  }
}

TEST(SymbolTable, PlainAndNasalFormsOfEveryGCandidate) {
  struct Case {
    int candidate, plain, nasal;
  };
  const Case cases[] = {
      {kCandidateGa, kGa, kNga},  {kCandidateGi, kGi, kNgi},  {kCandidateGu, kGu, kNgu},  {kCandidateGe, kGe, kNge},  {kCandidateGo, kGo, kNgo},
      {kCandidateGya, kGya, kNgya}, {kCandidateGyu, kGyu, kNgyu}, {kCandidateGye, kGye, kNgye}, {kCandidateGyo, kGyo, kNgyo},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlainGForm(c.candidate), c.plain) << c.candidate;
    EXPECT_EQ(NasalGForm(c.candidate), c.nasal) << c.candidate;
    EXPECT_EQ(Spelling(c.plain), Spelling(c.candidate)) << c.candidate;
    EXPECT_EQ(ConsonantClass(c.nasal), ConsonantClass(c.plain)) << c.candidate;
    EXPECT_EQ(VowelClass(c.nasal), VowelClass(c.plain)) << c.candidate;
  }
}

TEST(SymbolTable, FormsLeaveEveryOtherCodeUnchanged) {
  for (int code = 0; code < kSymbolCount; ++code) {
    // The voiced and devoiced forms are no candidates themselves, so applying either function to
    // its own result changes nothing.
    if (!IsDevoicingCandidate(code)) {
      EXPECT_EQ(VoicedForm(code), code);
      EXPECT_EQ(DevoicedForm(code), code);
    }
    if (code < 189 || code > 197) {
      EXPECT_EQ(PlainGForm(code), code);
      EXPECT_EQ(NasalGForm(code), code);
    }
  }
}

TEST(SymbolTable, CodeForSpellingExamples) {
  // Only the first two characters count, so kaxx gives 15, while k alone gives 0. Since ## also
  // yields 0, a caller cannot tell that symbol from a failed lookup.
  const std::map<std::string, int> cases = {
      {"ki", 172}, {"kI", 153}, {"ga", 189}, {"va", 49}, {",,", 7},   {"xx", 150},
      {"Ti", 187}, {"Ga", 194}, {"xn", 203}, {"##", 0},  {"k", 0},    {"", 0},
      {"zz", 0},   {"kaxx", 15}, {"sa", 20}, {"--", 152}, {"00", 198}, {"''", 1},
  };
  for (const auto& [text, code] : cases) {
    EXPECT_EQ(CodeForSpelling(text.c_str()), code) << '"' << text << '"';
  }
  EXPECT_EQ(CodeForSpelling(nullptr), 0);
}

// Every spelling leads back to its own code, except where two rows share a
// spelling: then the higher code (the candidate, or 7 for ",,") wins.
TEST(SymbolTable, CodeForSpellingFindsTheHighestRowOfEachSpelling) {
  std::map<int, int> sharedWith = {{6, 7}};
  for (int candidate = 172; candidate <= 188; ++candidate) sharedWith[VoicedForm(candidate)] = candidate;
  for (int candidate = 189; candidate <= 197; ++candidate) sharedWith[PlainGForm(candidate)] = candidate;
  // One pair of comma codes, 17 devoicing candidates and 9 g candidates make 27. A smaller size
  // would mean that two candidates share a settled form and one had overwritten the other.
  EXPECT_EQ(sharedWith.size(), 27u);
  // Code 0 is left out because its result would look the same whether ## was found or not.
  for (int code = 1; code < kSymbolCount; ++code) {
    const auto shared = sharedWith.find(code);
    // Code 16 is expected to come back as 172, while 172 is no key of the map and comes back as
    // itself.
    const int expected = shared == sharedWith.end() ? code : shared->second;
    const std::string spelling = Spelling(code);
    EXPECT_EQ(CodeForSpelling(spelling.c_str()), expected) << spelling;
  }
}

}  // namespace
}  // namespace velmora2

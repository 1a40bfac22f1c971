#include "text/phrase_editing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/sjis.h"
#include "tests/support/symbol_buffer.h"
#include "tests/support/symbol_codes.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using namespace testing::codes;

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Sjis;
using testing::SymbolBuffer;

void Fill(SymbolString& symbols, const std::vector<int>& codes) {
  for (int code : codes) ASSERT_EQ(symbols.Push(code), VELMORA2_OK);
}

struct EditCase {
  std::vector<int> before;
  bool flag;
  std::vector<int> after;
};

TEST(JoinLastPhrases, RemovesTheBoundaryAndTheAccentThatLoses) {
  // a ' / i: the later phrase has no accent, so the earlier one's stays
  // when it is kept and goes otherwise.
  const EditCase cases[] = {
      {{kA, kAccent, kSlash, kI}, true, {kA, kAccent, kI}},
      {{kA, kAccent, kSlash, kI}, false, {kA, kI}},
      {{kA, kAccent, kSlash, kI, kAccent}, true, {kA, kI, kAccent}},
      {{kA, kAccent, kSlash, kI, kAccent}, false, {kA, kI, kAccent}},
      // Only the first accent mark of the earlier phrase goes.
      {{kA, kAccent, kI, kAccent, kSlash, kU, kAccent}, false, {kA, kI, kAccent, kU, kAccent}},
      // The earlier phrase is the one right before the boundary, not the
      // first of the string.
      {{kA, kAccent, kSlash, kI, kAccent, kSlash, kU, kAccent}, false, {kA, kAccent, kSlash, kI, kU, kAccent}},
      // Any mark from 3 to 9 is a boundary; "&" and the accent mark are not.
      {{kA, kAccent, kTouten, kI, kAccent}, false, {kA, kI, kAccent}},
      {{kA, kAccent, kLink, kI, kAccent}, false, {kA, kAccent, kLink, kI, kAccent}},
      // A last phrase that starts before position 2 is left alone.
      {{kSlash, kA, kAccent}, false, {kSlash, kA, kAccent}},
      {{kA}, false, {kA}},
      {{}, false, {}},
  };
  for (const EditCase& c : cases) {
    SymbolBuffer buffer;
    Fill(buffer.symbols, c.before);
    JoinLastPhrases(buffer.symbols, c.flag);
    EXPECT_EQ(buffer.Codes(), c.after) << ::testing::PrintToString(c.before) << " " << c.flag;
  }
}

TEST(MoveLastAccent, PutsTheLastPhrasesAccentAfterTheGivenCode) {
  struct Case {
    std::vector<int> before;
    int mora;
    std::vector<int> after;
  };
  const Case cases[] = {
      {{kJu, kLongMark, kCandidateGo, kAccent}, 1, {kJu, kAccent, kLongMark, kCandidateGo}},  // じゅ'うご
      {{kA, kSlash, kI, kU, kAccent}, 1, {kA, kSlash, kI, kAccent, kU}},
      {{kA, kSlash, kI, kU, kAccent}, 0, {kA, kSlash, kI, kU}},
      {{kA, kAccent, kSlash, kI, kU}, 2, {kA, kAccent, kSlash, kI, kU, kAccent}},
      // The phrase is found from the second-to-last code: a boundary at the
      // very end does not start it.
      {{kA, kI, kSlash}, 1, {kA, kAccent, kI, kSlash}},
      {{kA}, 1, {kA}},
  };
  for (const Case& c : cases) {
    SymbolBuffer buffer;
    Fill(buffer.symbols, c.before);
    MoveLastAccent(buffer.symbols, c.mora);
    EXPECT_EQ(buffer.Codes(), c.after) << ::testing::PrintToString(c.before) << " " << c.mora;
  }
}

TEST(AppendKanaText, PushesTheCodesAsTheKanaReaderReadsThem) {
  SymbolBuffer buffer;
  EXPECT_EQ(AppendKanaText(buffer.symbols, Sjis("ホ'ンほキャき").c_str()), VELMORA2_OK);
  EXPECT_THAT(buffer.Codes(), ElementsAre(38, 1, 150, 38, 83, 172));
  EXPECT_EQ(AppendKanaText(buffer.symbols, nullptr), VELMORA2_OK);
  EXPECT_EQ(AppendKanaText(buffer.symbols, Sjis("アxイ").c_str()), VELMORA2_UNKNOWN_CHARACTER);
  EXPECT_THAT(buffer.Codes(), ElementsAre(38, 1, 150, 38, 83, 172, 10));

  SymbolBuffer full;
  for (int i = 0; i < SymbolString::kCapacity; ++i) ASSERT_EQ(full.symbols.Push(kA), VELMORA2_OK);
  EXPECT_EQ(AppendKanaText(full.symbols, Sjis("ア").c_str()), VELMORA2_TEXT_TOO_LONG);
}

}  // namespace
}  // namespace velmora2

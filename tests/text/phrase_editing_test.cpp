#include "text/phrase_editing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/sjis.h"
#include "tests/text/symbol_buffer.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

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
      {{10, 1, 4, 11}, true, {10, 1, 11}},
      {{10, 1, 4, 11}, false, {10, 11}},
      {{10, 1, 4, 11, 1}, true, {10, 11, 1}},
      {{10, 1, 4, 11, 1}, false, {10, 11, 1}},
      // Only the first accent mark of the earlier phrase goes.
      {{10, 1, 11, 1, 4, 12, 1}, false, {10, 11, 1, 12, 1}},
      // The earlier phrase is the one right before the boundary, not the
      // first of the string.
      {{10, 1, 4, 11, 1, 4, 12, 1}, false, {10, 1, 4, 11, 12, 1}},
      // Any mark from 3 to 9 is a boundary; "&" and the accent mark are not.
      {{10, 1, 7, 11, 1}, false, {10, 11, 1}},
      {{10, 1, 2, 11, 1}, false, {10, 1, 2, 11, 1}},
      // A last phrase that starts before position 2 is left alone.
      {{4, 10, 1}, false, {4, 10, 1}},
      {{10}, false, {10}},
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
      {{123, 152, 193, 1}, 1, {123, 1, 152, 193}},  // じゅ'うご
      {{10, 4, 11, 12, 1}, 1, {10, 4, 11, 1, 12}},
      {{10, 4, 11, 12, 1}, 0, {10, 4, 11, 12}},
      {{10, 1, 4, 11, 12}, 2, {10, 1, 4, 11, 12, 1}},
      // The phrase is found from the second-to-last code: a boundary at the
      // very end does not start it.
      {{10, 11, 4}, 1, {10, 1, 11, 4}},
      {{10}, 1, {10}},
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
  for (int i = 0; i < SymbolString::kCapacity; ++i) ASSERT_EQ(full.symbols.Push(10), VELMORA2_OK);
  EXPECT_EQ(AppendKanaText(full.symbols, Sjis("ア").c_str()), VELMORA2_TEXT_TOO_LONG);
}

}  // namespace
}  // namespace velmora2

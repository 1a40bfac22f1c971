#include "text/tag_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/sjis.h"
#include "tests/text/symbol_buffer.h"
#include "text/kana_reader.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using testing::Sjis;
using testing::SymbolBuffer;

// The tag reader knows no tag names yet, so every tag, NUM and NUMK
// included, is refused as one with an unknown name; nothing is appended and
// the text is not cut.
TEST(InterimTagReader, RefusesEveryTagWithoutTouchingAnything) {
  const char* tags[] = {"<NUM VAL=0123>", "<NUMK VAL=3 COUNTER=x>", "<X>", "<>", "<"};
  for (const char* tag : tags) {
    std::string text = tag;
    SymbolBuffer buffer;
    buffer.symbols.Push(10);
    int consumed = -1;
    EXPECT_EQ(ReadTag(&text[0], &consumed, buffer.symbols), VELMORA2_BAD_TAG) << tag;
    EXPECT_EQ(text, tag);
    EXPECT_EQ(buffer.symbols.Length(), 1) << tag;
  }
}

// Through the reader of the whole text: a "<" anywhere ends reading with the
// tag reader's 106, and the text is left as it was.
TEST(InterimTagReader, AnyTagEndsReadingWith106AndTheTextStaysIntact) {
  const char* texts[] = {"<NUM VAL=12>", "ア<NUMK VAL=3>イ", "アイ<", "ア'<NUM VAL=\"1\">"};
  for (const char* utf8 : texts) {
    const std::string original = Sjis(utf8);
    std::vector<char> text(original.begin(), original.end());
    text.push_back('\0');
    SymbolBuffer buffer;
    EXPECT_EQ(ReadPhoneticText(text.data(), buffer.symbols), VELMORA2_BAD_TAG) << utf8;
    EXPECT_EQ(std::string(text.data(), text.size()), original + '\0') << utf8;
  }
}

}  // namespace
}  // namespace velmora2

// Random number tags, seeded and so the same on every run, fed through the
// exported function and through the reader of the whole text: every call
// must end with an image or with one of the documented codes, leave the
// caller's text as it was, and store only codes of the symbol alphabet.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/sjis.h"
#include "tests/support/symbol_buffer.h"
#include "text/kana_reader.h"
#include "text/symbol_table.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using testing::Sjis;
using testing::SymbolBuffer;

class TagGenerator {
 public:
  explicit TagGenerator(std::uint32_t seed) : random_(seed) {
    for (const char* kana : {"ホン", "ほん", "にん", "にち", "ニン", "ガツ", "カ'イ", "カイ", "ヒキ",
                             "キュー", "パーセ'ント", "ア", "キャ", "ッ", "ー", "ン", "_キ", "_ヒ",
                             "_シ", "が", "、", "。", "？", "ぎゃ", "ワ", "フ", "シ", "チ", "ト"}) {
      good_.push_back(Sjis(kana));
    }
    for (const char* kana : {"ヴ", "ャ", "ｱ", "漢", "x"}) bad_.push_back(Sjis(kana));
  }

  // Kana around one or two tags; now and then the same text many times
  // over, to reach the limits of the symbol string and the breath groups.
  std::string Text() {
    std::string text;
    if (Chance(30)) text += Pick(good_);
    text += Tag();
    if (Chance(20)) text += Tag();
    if (Chance(40)) text += Chance(90) ? Pick(good_) : Pick(bad_);
    if (Chance(3)) {
      const std::string once = text;
      for (int copies = 20 + Below(200); copies > 0; --copies) text += once;
    }
    return text;
  }

 private:
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  const std::string& Pick(const std::vector<std::string>& pieces) {
    return pieces[static_cast<std::size_t>(Below(static_cast<int>(pieces.size())))];
  }
  std::string Letters(const char* alphabet, int length) {
    std::string text;
    const int size = static_cast<int>(std::strlen(alphabet));
    for (int i = 0; i < length; ++i) text += alphabet[Below(size)];
    return text;
  }

  std::string Separator() {
    static const std::vector<std::string> separators = {" ", " ", "=", "=", ",", "\t", "\n", "  ", " = "};
    return Pick(separators);
  }

  std::string Name() {
    if (Chance(55)) return "NUMK";
    if (Chance(55)) return "NUM";
    static const std::vector<std::string> names = {"num", "NUMX", "", "numk", "N", "NUMK\"", "FOO"};
    return Chance(70) ? Pick(names) : Letters("ABKMNUVX<\"'", 1 + Below(5));
  }

  std::string Digits() {
    int length = Below(12);
    if (Chance(15)) length = 13 + Below(8);
    if (Chance(4)) length = 78 + Below(8);
    std::string digits;
    for (int i = 0; i < length; ++i) {
      const int kind = Below(1000);
      if (kind < 850) {
        digits += static_cast<char>('0' + Below(10));
      } else if (kind < 930) {
        digits += '0';
      } else if (kind < 965) {
        digits += '.';
      } else if (kind < 990) {
        digits += '-';
      } else {
        digits += Letters("x+a/<'", 1);
      }
    }
    return digits;
  }

  std::string Counter() {
    std::string counter;
    const int pieces = Chance(3) ? 200 + Below(1000) : Below(4);
    for (int i = 0; i < pieces; ++i) {
      const int kind = Below(100);
      if (kind < 90) {
        counter += Pick(good_);
      } else if (kind < 95) {
        counter += Pick(bad_);
      } else {
        counter += Letters("'&/;.?", 1);
      }
    }
    return counter;
  }

  std::string Mode() {
    if (Chance(75)) {
      return Letters("ABCDEFGHIJKLMNOPQRST", 1) + Letters("abcdefghijklmnop", 1) +
             Letters("ABCDEFGHIJKLMNOP", 1) + (Chance(10) ? Letters("xyz", 1) : "");
    }
    return Letters("AGTUZacpqHPQ'", Below(6));
  }

  std::string Value(const std::string& value) {
    if (Chance(8)) return "\"" + value + "\"";
    return value;
  }

  std::string Pair(const std::string& name, const std::string& value) {
    if (Chance(2)) return Separator() + name;  // a name without a value
    return Separator() + name + Separator() + Value(value);
  }

  std::string Tag() {
    static const std::vector<std::string> vals = {"VAL", "VAL", "VAL", "val", "Val"};
    static const std::vector<std::string> counters = {"COUNTER", "COUNTER", "counter"};
    static const std::vector<std::string> modes = {"MODE", "MODE", "Mode"};
    static const std::vector<std::string> others = {"X", "VALUE", "COUNT", "M"};
    std::vector<std::string> pairs;
    if (Chance(92)) pairs.push_back(Pair(Pick(vals), Digits()));
    if (Chance(55)) pairs.push_back(Pair(Pick(counters), Counter()));
    if (Chance(30)) pairs.push_back(Pair(Pick(modes), Mode()));
    if (Chance(15)) pairs.push_back(Pair(Pick(others), Digits()));
    if (Chance(8)) pairs.push_back(Pair(Pick(vals), Digits()));
    for (std::size_t i = pairs.size(); i > 1; --i) {
      std::swap(pairs[i - 1], pairs[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
    }
    std::string tag = "<" + Name();
    for (const std::string& pair : pairs) tag += pair;
    if (Chance(4)) tag += Separator();
    if (Chance(96)) tag += ">";
    return tag;
  }

  std::mt19937 random_;
  std::vector<std::string> good_;  // kana and marks the reader knows
  std::vector<std::string> bad_;   // pieces it does not
};

bool IsDocumentedTextStatus(int status) {
  switch (status) {
    case VELMORA2_BAD_NUMBER:
    case VELMORA2_UNKNOWN_CHARACTER:
    case VELMORA2_BAD_TAG:
    case VELMORA2_UNCLOSED_TAG:
    case VELMORA2_NOT_A_DIGIT:
    case VELMORA2_TEXT_TOO_LONG:
      return true;
    default:
      return false;
  }
}

bool IsDocumentedCallStatus(int status) {
  return IsDocumentedTextStatus(status) || status == VELMORA2_GROUP_TOO_LONG ||
         status == VELMORA2_NO_ROOM_TO_JOIN;
}

TEST(NumberTagFuzz, EveryCallEndsWithAnImageOrADocumentedCodeAndLeavesTheTextAlone) {
  TagGenerator generator(20240611u);
  int images = 0;
  int failures = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string text = generator.Text();
    SCOPED_TRACE("case " + std::to_string(i) + ": " + text);

    // The reader alone: a documented status, and on success only codes of
    // the alphabet, none of them 0, none of those the passes resolve, and
    // nothing written past the string's buffer.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    SymbolBuffer buffer;
    const int readStatus = ReadPhoneticText(copy.data(), buffer.symbols);
    ASSERT_TRUE(buffer.GuardIntact());
    if (readStatus == VELMORA2_OK) {
      for (int code : buffer.Codes()) {
        ASSERT_GT(code, 0);
        ASSERT_LT(code, kSymbolCount);
        ASSERT_FALSE(code == kMoraicNasal || code == kGeminate || code == kLongVowelMark);
        ASSERT_FALSE(code >= 172 && code <= 197) << code;
      }
    } else {
      ASSERT_TRUE(IsDocumentedTextStatus(readStatus)) << readStatus;
    }

    // The whole call.
    std::vector<char> callerText(text.begin(), text.end());
    callerText.push_back('\0');
    const std::vector<char> before = callerText;
    int size = -12345;
    unsigned char* wav = Velmora2_Synthe(callerText.data(), 100, &size, nullptr);
    ASSERT_EQ(callerText, before);
    if (wav != nullptr) {
      ++images;
      EXPECT_EQ(readStatus, VELMORA2_OK);
      EXPECT_GE(size, 44);
      EXPECT_EQ(std::memcmp(wav, "RIFF", 4), 0);
      Velmora2_FreeWave(wav);
    } else {
      ++failures;
      ASSERT_TRUE(IsDocumentedCallStatus(size)) << size;
      // A text the reader refuses fails the call with the reader's status.
      if (readStatus != VELMORA2_OK) {
        EXPECT_EQ(size, readStatus);
      }
    }
  }
  // The generator reaches both outcomes often enough to mean something.
  EXPECT_GT(images, 400);
  EXPECT_GT(failures, 400);
}

}  // namespace
}  // namespace velmora2

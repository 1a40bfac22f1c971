// The images of a few thousand generated inputs, pinned input by input.
//
// The generator is seeded and uses only std::mt19937, whose sequence the
// C++ standard fixes, so the inputs are the same on every platform: texts of
// kana, marks, "_" forms, nasal-g marks and number tags (and now and then a
// piece that fails), at speeds across and beyond 50..300, with the built-in
// voice and with voices/large.voice. Each input's status and image give a
// 64-bit digest; generated_input_digests.txt holds the digests of every
// input as the renderer made them before it was optimised. Any change of
// one output byte shows here, with the first input that differs.
//
// When the output is meant to change (a new voice, a deliberate change of
// the engine), check the new output, then pin it again in one step:
//   build/tests/api/generated_input_test --write-digests=tests/api/generated_input_digests.txt
// which writes the file and prints the digest of all inputs.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/sjis.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

constexpr int kInputCount = 3000;

struct Input {
  std::string text;  // UTF-8
  int speed;
  bool largeVoice;
};

class InputGenerator {
 public:
  explicit InputGenerator(std::uint32_t seed) : random_(seed) {}

  Input Next() {
    Input input;
    input.speed = Pick(kSpeeds);
    input.largeVoice = Below(3) == 0;
    const int phrases = 1 + Below(Chance(10) ? 40 : 6);
    for (int p = 0; p < phrases; ++p) {
      if (Chance(12)) {
        input.text += Tag();
      } else {
        const int morae = 1 + Below(7);
        for (int m = 0; m < morae; ++m) input.text += Mora();
        if (Chance(60)) input.text += "'";
        for (int m = Below(3); m > 0; --m) input.text += Mora();
      }
      input.text += Chance(2) ? Pick(kFailing) : Pick(kMarks);
    }
    return input;
  }

 private:
  static const std::vector<int> kSpeeds;
  static const std::vector<const char*> kMorae;
  static const std::vector<const char*> kMarks;
  static const std::vector<const char*> kFailing;
  static const std::vector<const char*> kCounters;
  static const std::vector<const char*> kModes;

  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T>
  T Pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))];
  }

  std::string Mora() { return Pick(kMorae); }

  std::string Digits(int length) {
    std::string digits;
    for (int i = 0; i < length; ++i) digits += static_cast<char>('0' + Below(10));
    return digits;
  }

  std::string Tag() {
    if (Chance(40)) {
      std::string value = Digits(1 + Below(4));
      for (int groups = Below(3); groups > 0; --groups) {
        // Two draws in one expression would come in an order that the
        // compiler chooses; the digits are drawn first, then the separator.
        const std::string digits = Digits(1 + Below(4));
        value += (Chance(70) ? "-" : ".") + digits;
      }
      return "<NUM VAL=" + value + ">";
    }
    std::string tag = "<NUMK VAL=" + Digits(1 + Below(Chance(20) ? 16 : 6));
    if (Chance(20)) tag += "." + Digits(1 + Below(3));
    if (Chance(70)) tag += std::string(" COUNTER=") + Pick(kCounters);
    if (Chance(15)) tag += std::string(" MODE=") + Pick(kModes);
    return tag + ">";
  }

  std::mt19937 random_;
};

const std::vector<int> InputGenerator::kSpeeds = {100, 100, 100, 50, 75, 80, 120, 150, 200, 250, 300,
                                                  0,   49,  301, -1, 65636};
const std::vector<const char*> InputGenerator::kMorae = {
    "あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ", "が", "ぎ", "ぐ", "げ", "ご", "さ",
    "し", "す", "せ", "そ", "ざ", "じ", "ず", "ぜ", "ぞ", "た", "ち", "つ", "て", "と", "だ", "で",
    "ど", "な", "に", "ぬ", "ね", "の", "は", "ひ", "ふ", "へ", "ほ", "ば", "び", "ぶ", "べ", "ぼ",
    "ぱ", "ぴ", "ぷ", "ぺ", "ぽ", "ま", "み", "む", "め", "も", "や", "ゆ", "よ", "ら", "り", "る",
    "れ", "ろ", "わ", "を", "ん", "っ", "ー", "きゃ", "きゅ", "きょ", "しゃ", "しゅ", "しょ", "ちゃ",
    "ちゅ", "ちょ", "にゃ", "にょ", "ひゃ", "みゅ", "りょ", "ぎゃ", "じゃ", "じゅ", "じょ", "びょ",
    "ぴゃ", "ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "ガ", "サ", "シ", "ス", "セ",
    "ソ", "タ", "チ", "ツ", "テ", "ト", "ナ", "ハ", "ヒ", "フ", "ヘ", "ホ", "マ", "ミ", "ム", "メ",
    "モ", "ヤ", "ユ", "ヨ", "ラ", "リ", "ル", "レ", "ロ", "ワ", "ン", "ッ", "ー", "キャ", "シュ",
    "チョ", "ティ", "ディ", "トゥ", "ファ", "フィ", "フェ", "フォ", "ウィ", "ウェ", "_キ", "_ク",
    "_シ", "_ス", "_チ", "_ツ", "_ヒ", "_フ", "_ピ", "_プ", "カ゜", "キ゜", "ク゜", "ケ゜", "コ゜"};
const std::vector<const char*> InputGenerator::kMarks = {"/", "/", "/", ";", "+", ",", "、", "、",
                                                         ".", "。", "。", "?", "？", "&"};
// Pieces that end the call with a status: an unknown kana, an unclosed tag,
// a letter among the digits, a space (which ends the text quietly).
const std::vector<const char*> InputGenerator::kFailing = {"ヴ", "<NUM VAL=12", "<NUMK VAL=1x2>", " ",
                                                           "<FOO VAL=1>"};
const std::vector<const char*> InputGenerator::kCounters = {"ほん", "えん", "にん", "ひき", "かい", "こ",
                                                            "まい", "にち", "さつ", "ハイ", "ガツ", "ふん"};
const std::vector<const char*> InputGenerator::kModes = {"GcH", "GfH", "GpH", "AaA", "BbB", "zz"};

// 64-bit FNV-1a, continued from `hash`.
std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = 0xcbf29ce484222325ull) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::vector<std::uint8_t> LargeVoice() {
  std::ifstream in(VELMORA2_SOURCE_DIR "/voices/large.voice", std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The digest of one call: its status (0 with an image) and the image.
std::uint64_t Digest(const Input& input, const std::vector<std::uint8_t>& largeVoice) {
  const std::string text = testing::Sjis(input.text);
  int size = 0;
  unsigned char* wav =
      Velmora2_Synthe(text.c_str(), input.speed, &size, input.largeVoice ? largeVoice.data() : nullptr);
  const std::int32_t status = wav == nullptr ? size : 0;
  std::uint64_t hash = Fnv1a(&status, sizeof status);
  if (wav != nullptr) hash = Fnv1a(wav, static_cast<std::size_t>(size), hash);
  Velmora2_FreeWave(wav);
  return hash;
}

std::vector<std::uint64_t> AllDigests() {
  const std::vector<std::uint8_t> largeVoice = LargeVoice();
  EXPECT_FALSE(largeVoice.empty()) << "cannot read voices/large.voice";
  InputGenerator generator(20261224);
  std::vector<std::uint64_t> digests;
  for (int i = 0; i < kInputCount; ++i) digests.push_back(Digest(generator.Next(), largeVoice));
  return digests;
}

std::uint64_t DigestOfAll(const std::vector<std::uint64_t>& digests) {
  return Fnv1a(digests.data(), digests.size() * sizeof digests[0]);
}

const char kDigestFile[] = VELMORA2_SOURCE_DIR "/tests/api/generated_input_digests.txt";

TEST(PinGeneratedInputTest, EveryImageIsThePinnedOne) {
  std::ifstream in(kDigestFile);
  ASSERT_TRUE(in) << "cannot read " << kDigestFile;
  std::vector<std::uint64_t> pinned;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    pinned.push_back(std::strtoull(line.c_str(), nullptr, 16));
  }
  ASSERT_EQ(pinned.size(), static_cast<std::size_t>(kInputCount));

  const std::vector<std::uint64_t> digests = AllDigests();
  InputGenerator generator(20261224);
  for (int i = 0; i < kInputCount; ++i) {
    const Input input = generator.Next();
    if (digests[static_cast<std::size_t>(i)] != pinned[static_cast<std::size_t>(i)]) {
      FAIL() << "input " << i << " differs first: \"" << input.text << "\" at speed " << input.speed << " with "
             << (input.largeVoice ? "voices/large.voice" : "the built-in voice");
    }
  }
  std::printf("digest of all %d inputs: %016" PRIx64 "\n", kInputCount, DigestOfAll(digests));
}

// Writes the digests of the inputs as the library makes them now.
int WriteDigests(const char* path) {
  const std::vector<std::uint64_t> digests = AllDigests();
  std::ofstream out(path);
  out << "# Digests of the generated inputs of generated_input_test.cpp, one an input;\n"
         "# written by generated_input_test --write-digests=FILE.\n";
  char hex[17];
  for (std::uint64_t digest : digests) {
    std::snprintf(hex, sizeof hex, "%016" PRIx64, digest);
    out << hex << '\n';
  }
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path);
    return 1;
  }
  std::printf("wrote %s: digest of all %d inputs: %016" PRIx64 "\n", path, kInputCount, DigestOfAll(digests));
  return 0;
}

}  // namespace
}  // namespace velmora2

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--write-digests=", 16) == 0) return velmora2::WriteDigests(argv[i] + 16);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

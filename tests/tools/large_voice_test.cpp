// The large voice that ships next to the built-in one: its committed text
// form packs to the committed image, and the library speaks with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/sjis.h"
#include "tools/velmora2-voice/loaded_voice.h"
#include "tools/velmora2-voice/pack.h"
#include "tools/velmora2-voice/voice_text.h"
#include "velmora2.h"

namespace velmora2 {
namespace tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path kVoices = std::filesystem::path(VELMORA2_SOURCE_DIR) / "voices";

Bytes ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The image for one sentence (UTF-8, spoken as Shift-JIS), or the status.
Bytes Say(const char* utf8, const Bytes* voice, int& status) {
  const std::string text = testing::Sjis(utf8);
  int size = 0;
  unsigned char* wav = Velmora2_Synthe(text.c_str(), 100, &size, voice != nullptr ? voice->data() : nullptr);
  if (wav == nullptr) {
    status = size;
    return {};
  }
  status = VELMORA2_OK;
  Bytes out(wav, wav + size);
  Velmora2_FreeWave(wav);
  return out;
}

TEST(LargeVoiceTest, CommittedTextFormPacksToTheCommittedImage) {
  VoiceText text;
  std::string error;
  ASSERT_TRUE(ReadVoiceText((kVoices / "large").string(), text, error)) << error;
  Bytes packed;
  ASSERT_TRUE(PackVoice(text, packed, error)) << error;
  EXPECT_EQ(packed, ReadFileBytes(kVoices / "large.voice"));
}

TEST(LargeVoiceTest, LoadsWithTheIntegrityTestAndIsLargerThanTheBuiltinVoice) {
  const LoadedVoice voice(ReadFileBytes(kVoices / "large.voice"));
  EXPECT_EQ(voice.Status(), VELMORA2_OK);
  ASSERT_TRUE(voice.Ok()) << voice.Problem();
  EXPECT_EQ(voice.ImageSize(), voice.FileSize());
  // More spectral sets than the built-in voice's 32 (902 bytes); the unit
  // dictionary's chunk size is a signed 16-bit word, so it must stay positive.
  EXPECT_GT(voice.ChunkSize(3), 902);
  EXPECT_GT(voice.ChunkSize(2), 0);
}

TEST(LargeVoiceTest, LibrarySpeaksWithIt) {
  const Bytes large = ReadFileBytes(kVoices / "large.voice");
  ASSERT_FALSE(large.empty());
  const char* sentences[] = {
      "か'さ。",
      "きょ'うわ/い'い/て'んきです。",
      "あし'たわ/あめ'ですか?",
      "しゃ'しんお/とっ'て、きっ'ぷお/かいま'した。",
  };
  for (const char* s : sentences) {
    int status = -1;
    const Bytes withLarge = Say(s, &large, status);
    ASSERT_EQ(status, VELMORA2_OK) << s;
    const Bytes builtin = Say(s, nullptr, status);
    ASSERT_EQ(status, VELMORA2_OK) << s;
    ASSERT_GT(withLarge.size(), 44u) << s;
    // Both voices are built on the same unit templates, each with its own
    // timings fitted to the same reference speech (tools/voicelab/fitted):
    // lengths within a tenth of each other, and other samples.
    const double ratio = static_cast<double>(withLarge.size()) / static_cast<double>(builtin.size());
    EXPECT_GT(ratio, 0.9) << s;
    EXPECT_LT(ratio, 1.1) << s;
    EXPECT_NE(withLarge, builtin) << s;
    int peak = 0;
    for (std::size_t i = 44; i + 1 < withLarge.size(); i += 2) {
      const int sample = static_cast<std::int16_t>(withLarge[i] | (withLarge[i + 1] << 8));
      peak = std::max(peak, std::abs(sample));
    }
    EXPECT_GT(peak, 1000) << s;
    EXPECT_LT(peak, 32767) << s;
  }
}

}  // namespace
}  // namespace tools
}  // namespace velmora2

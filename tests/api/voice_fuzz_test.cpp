// Random changes to the contents of the built-in voice image, seeded and so
// the same on every run: the unit dictionary, spectral sets, levels, pulse,
// noise, bursts and prosody values are overwritten with random bytes, the
// balance word is set so that the image still passes its sum, and a few
// sentences are spoken with it. Every call must end with a well-formed WAV
// image or with a voice status, and never read or write outside its blocks
// (the sanitizer build runs this too).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "voice/voice_format.h"
#include "tests/support/sjis.h"
#include "tests/support/voice_image.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

namespace vf = voice_format;
using testing::VoiceImage;

// A copy of the built-in voice with 1 to 16 random bytes of the payloads of
// its content chunks (everything after the header, chunk heads left alone)
// replaced.
VoiceImage MutatedVoice(std::mt19937& random) {
  VoiceImage image = VoiceImage::Builtin();
  std::vector<std::uniform_int_distribution<int>> payloads;
  for (int position = vf::kProsodyChunk; position <= vf::kBurstChunk; ++position) {
    const int first = image.PayloadOffset(position);
    payloads.emplace_back(first, image.ChunkOffset(position) + image.ChunkSize(position) - 1);
  }
  std::uniform_int_distribution<std::size_t> chunk(0, payloads.size() - 1);
  std::uniform_int_distribution<int> count(1, 16);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int n = count(random); n > 0; --n) {
    image.SetU8(payloads[chunk(random)](random), byte(random));
  }
  image.Rebalance();
  return image;
}

bool IsVoiceStatus(int status) { return status >= 1000 && status <= 1008; }

// The RIFF size fields agree with the reported size.
bool IsWellFormedImage(const unsigned char* wav, int size) {
  if (size < 44 || size % 2 != 0 || std::memcmp(wav, "RIFF", 4) != 0) return false;
  const auto u32 = [wav](int at) {
    return static_cast<std::uint32_t>(wav[at]) | static_cast<std::uint32_t>(wav[at + 1]) << 8 |
           static_cast<std::uint32_t>(wav[at + 2]) << 16 | static_cast<std::uint32_t>(wav[at + 3]) << 24;
  };
  return u32(4) == static_cast<std::uint32_t>(size - 8) && u32(40) == static_cast<std::uint32_t>(size - 44);
}

TEST(VoiceFuzzTest, DamagedButBalancedVoicesGiveImagesOrVoiceStatuses) {
  const std::vector<std::string> texts = {
      testing::Sjis("きょ'うわ/い'い/て'んきです。"),
      testing::Sjis("あし'たわ/あめ'ですか?"),
      testing::Sjis("ガッコーデ、ニッポンノ/レ'キシオ/ベンキョーシタ。"),
  };
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> speed(50, 300);
  int images = 0;
  int refused = 0;
  std::vector<std::string> wrong;
  for (int round = 0; round < 600; ++round) {
    const VoiceImage voice = MutatedVoice(random);
    const std::vector<std::uint8_t> before = voice.Bytes();
    for (const std::string& text : texts) {
      int size = 0;
      unsigned char* wav = Velmora2_Synthe(text.c_str(), speed(random), &size, voice.Bytes().data());
      if (wav != nullptr) {
        ++images;
        if (!IsWellFormedImage(wav, size)) wrong.push_back("round " + std::to_string(round) + ": bad image");
        Velmora2_FreeWave(wav);
      } else if (IsVoiceStatus(size)) {
        ++refused;
      } else {
        wrong.push_back("round " + std::to_string(round) + ": status " + std::to_string(size));
      }
    }
    if (voice.Bytes() != before) wrong.push_back("round " + std::to_string(round) + ": voice written");
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " faults, the first: " << wrong.front();
  // Both outcomes are reached, so the rounds exercise the renderer and not
  // only the loader.
  EXPECT_GT(images, 300);
  EXPECT_GT(refused, 100);
  std::printf("%d images, %d refused\n", images, refused);
}

}  // namespace
}  // namespace velmora2

// The whole pipeline, pinned: the images of a few sentences with the
// built-in voice must stay byte for byte what they were when these figures
// were taken. Every stage (reading, pitch, units, interpolation, filters,
// the voice image) feeds them, so any change to the output shows here and
// must be deliberate: when a change is intended, check the new output (by
// ear and with the other tests), then replace the figures with the ones
// this test prints.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/support/sjis.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

// 64-bit FNV-1a.
std::uint64_t Fnv1a(const unsigned char* bytes, int size) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (int i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

TEST(PipelineChecksumTest, ImagesOfPinnedSentencesAreUnchanged) {
  struct Case {
    const char* text;  // UTF-8; spoken as Shift-JIS
    int speed;
    int size;
    std::uint64_t checksum;
  };
  const Case cases[] = {
      {"か'さ。", 100, 7016, 0xd72bbe05db3940fcull},
      {"きょ'うわ/い'い/て'んきです。", 100, 19028, 0x233ab84ebab7c646ull},
      {"きょ'うわ/い'い/て'んきです。", 250, 7894, 0xb6345464b8ca2842ull},
      {"あし'たわ/あめ'ですか?", 80, 22894, 0xd5ddcada531ff792ull},
      {"ぎゅ'うにゅうを、<NUMK VAL=3 COUNTER=ほん>/か'いました。", 100, 32340, 0x62fcce6c3d511c84ull},
      {"でんわば'んごうわ/<NUM VAL=03-1234-5678>+です。", 120, 53972, 0x057b0491d40100e5ull},
  };
  for (const Case& c : cases) {
    const std::string text = testing::Sjis(c.text);
    int size = 0;
    unsigned char* wav = Velmora2_Synthe(text.c_str(), c.speed, &size, nullptr);
    ASSERT_NE(wav, nullptr) << c.text << ": status " << size;
    const std::uint64_t checksum = Fnv1a(wav, size);
    Velmora2_FreeWave(wav);
    EXPECT_EQ(size, c.size) << c.text << " at speed " << c.speed;
    EXPECT_EQ(checksum, c.checksum) << c.text << " at speed " << c.speed;
    std::printf("{\"%s\", %d, %d, 0x%016" PRIx64 "ull},\n", c.text, c.speed, size, checksum);
  }
}

}  // namespace
}  // namespace velmora2

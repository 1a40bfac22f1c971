// The whole pipeline, pinned: the images of a few sentences with the
// built-in voice must stay byte for byte what they were when these figures
// were taken. Every stage (reading, pitch, units, interpolation, filters,
// the voice image) feeds them, so any change to the output shows here and
// must be deliberate: when a change is intended, check the new output (by
// ear and with the other tests), then replace the figures with the ones
// this test prints into tests/api/pipeline_cases.h.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/api/pipeline_cases.h"
#include "tests/support/sjis.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using testing::Fnv1a;
using testing::PipelineCase;

TEST(PinPipelineChecksumTest, ImagesOfPinnedSentencesAreUnchanged) {
  for (const PipelineCase& c : testing::kPipelineCases) {
    const std::string text = testing::Sjis(c.text);
    int size = 0;
    unsigned char* wav = Velmora2_Synthe(text.c_str(), c.speed, &size, nullptr);
    ASSERT_NE(wav, nullptr) << c.text << ": status " << size;
    const std::uint64_t checksum = Fnv1a(wav, static_cast<std::size_t>(size));
    Velmora2_FreeWave(wav);
    EXPECT_EQ(size, c.size) << c.text << " at speed " << c.speed;
    EXPECT_EQ(checksum, c.checksum) << c.text << " at speed " << c.speed;
    std::printf("{\"%s\", %d, %d, 0x%016" PRIx64 "ull},\n", c.text, c.speed, size, checksum);
  }
}

}  // namespace
}  // namespace velmora2

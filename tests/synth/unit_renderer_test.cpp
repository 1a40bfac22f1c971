#include "synth/unit_renderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "synth/wave_buffer.h"
#include "prosody/unit_list.h"
#include "synth/unit_tracks.h"
#include "voice/voice_data.h"
#include "tests/support/failing_heap.h"
#include "tests/support/voice_builder.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using testing::BuilderUnit;
using testing::VoiceBuilder;

// Unit 1: 560 samples, both paths off. Unit 2: 400 samples, silent, with a
// burst of 80 samples of 1000 at time 100, gain 64.
VoiceBuilder SilentUnits() {
  VoiceBuilder builder;
  BuilderUnit quiet;
  quiet.duration = 560;
  quiet.voiced = {{0, 0, 0, 255}};
  builder.Steady().push_back(quiet);
  BuilderUnit plosive;
  plosive.duration = 400;
  plosive.voiced = {{0, 0, 0, 255}};
  plosive.hasBurst = true;
  plosive.burst = {100, 64, 0, 0};
  builder.Steady().push_back(plosive);
  // Unit 3: 40000 samples, silent, with the same burst at time 30000.
  BuilderUnit longUnit = plosive;
  longUnit.duration = 40000;
  longUnit.burst.time = 30000;
  builder.Steady().push_back(longUnit);
  builder.Bursts()[0].fill(1000);
  return builder;
}

class UnitRendererTest : public ::testing::Test {
 protected:
  void Load(const VoiceBuilder& builder) {
    image_ = builder.Build();
    ASSERT_EQ(voice_.LoadVoice(image_.data(), true), VELMORA2_OK);
  }

  // Renders one unit on its own and returns its samples.
  std::vector<std::int16_t> Render(int unit, int flags, int scale, int period = 512) {
    UnitTracks tracks(voice_);
    UnitRenderer renderer;
    renderer.Attach(voice_, tracks);
    const UnitListEntry entry{static_cast<std::uint16_t>(period | flags), static_cast<std::uint16_t>(unit)};
    WaveBuffer buffer;
    EXPECT_EQ(renderer.RenderUnit(&entry, nullptr, static_cast<std::uint16_t>(period),
                                  static_cast<std::uint16_t>(period), static_cast<std::uint16_t>(scale), buffer),
              VELMORA2_OK);
    std::vector<std::int16_t> samples;
    for (std::uint32_t i = WaveBuffer::kHeaderBytes; i < buffer.Length(); i += 2) {
      samples.push_back(static_cast<std::int16_t>(buffer.Data()[i] | (buffer.Data()[i + 1] << 8)));
    }
    return samples;
  }

  std::vector<std::uint8_t> image_;
  VoiceData voice_;
};

TEST_F(UnitRendererTest, SampleCountsFollowTheDurationScaleAndTheLengtheningFlag) {
  Load(SilentUnits());
  struct Case {
    int unit;
    int flags;
    int scale;
    std::size_t samples;
  };
  const Case cases[] = {
      {1, 0, 256, 560},
      {1, 0, 85, 185},       // (560 x 85) >> 8: 14 frames of 13 and a last one of 3
      {1, 0, 512, 1120},
      {1, 0x8000, 256, 840},  // lengthened: d = 384
      {1, 0x8000, 85, 277},   // d = 127
      {1, 0xC000, 256, 560},  // only the flag value 0x8000 lengthens
      {1, 0x4000, 256, 560},
      // Counts beyond 16 bits: the slowest speed, lengthened (d = 768).
      {3, 0, 512, 80000},
      {3, 0x8000, 512, 120000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "unit " << c.unit << " flags " << c.flags << " scale " << c.scale);
    const std::vector<std::int16_t> samples = Render(c.unit, c.flags, c.scale);
    EXPECT_EQ(samples.size(), c.samples);
    // Both paths are off; only unit 3's burst sounds.
    int nonzero = 0;
    for (std::int16_t s : samples) nonzero += s != 0;
    EXPECT_EQ(nonzero, c.unit == 3 ? 80 : 0);
  }
}

TEST_F(UnitRendererTest, TheBurstStartsAtItsScaledTimeAndEndsWithTheUnit) {
  VoiceBuilder builder = SilentUnits();
  BuilderUnit late;  // 4: a burst that starts 40 samples before the end
  late.duration = 200;
  late.voiced = {{0, 0, 0, 255}};
  late.hasBurst = true;
  late.burst = {160, 128, 0, 0};
  builder.Steady().push_back(late);
  Load(builder);
  struct Case {
    int unit;
    int scale;
    int first;   // first burst sample
    int count;   // burst samples in the unit
    int value;   // their value
  };
  const Case cases[] = {
      {2, 256, 100, 80, 1000},
      {2, 128, 50, 80, 1000},   // half the duration scale: half the start
      {4, 256, 160, 40, 2000},  // gain 128 doubles; cut off at the unit's end
      {3, 768, 90000, 80, 1000},  // a start beyond 16 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "unit " << c.unit << " scale " << c.scale);
    const std::vector<std::int16_t> samples = Render(c.unit, 0, c.scale);
    for (int n = 0; n < static_cast<int>(samples.size()); ++n) {
      const bool inBurst = n >= c.first && n < c.first + c.count;
      ASSERT_EQ(samples[static_cast<std::size_t>(n)], inBurst ? c.value : 0) << "sample " << n;
    }
  }
}

TEST_F(UnitRendererTest, SamplesAreLimitedToSixteenBits) {
  VoiceBuilder builder = SilentUnits();
  builder.Steady()[2].burst.byte2 = 255;
  builder.Bursts()[0].fill(32767);
  builder.Bursts().push_back({});
  builder.Bursts()[1].fill(-32768);
  BuilderUnit negative = builder.Steady()[2];
  negative.burst.selector = 1;
  builder.Steady().push_back(negative);  // 4
  Load(builder);
  std::vector<std::int16_t> samples = Render(2, 0, 256);
  EXPECT_EQ(samples[100], 32767);
  samples = Render(4, 0, 256);
  EXPECT_EQ(samples[100], -32768);
}

TEST_F(UnitRendererTest, VoicedPathThroughAFlatFilterGivesThePulses) {
  VoiceBuilder builder;
  builder.Sets()[0].pulseLevel = 4096;  // gain = weight
  BuilderUnit vowel;
  vowel.duration = 400;
  vowel.voiced = {{0, 64, 0, 0}, {400, 64, 0, 0}};
  builder.Steady().push_back(vowel);
  // A pulse that is 100 for its first eighth-sample positions and 0 after:
  // every pulse sounds in one output sample.
  for (int i = 0; i < 8; ++i) builder.Pulse()[static_cast<std::size_t>(i)] = 100;
  Load(builder);
  // Period 640 eighths = 80 samples; a pulse adds 4 x 100 = 400 to the
  // excitation, times gain 64 >> 6 = 400 at the filter's input, which the
  // flat filter passes.
  const std::vector<std::int16_t> samples = Render(1, 0, 256, 640);
  ASSERT_EQ(samples.size(), 400u);
  std::vector<int> onsets;
  for (int n = 0; n < 400; ++n) {
    if (samples[static_cast<std::size_t>(n)] != 0) {
      EXPECT_EQ(samples[static_cast<std::size_t>(n)], 400) << n;
      onsets.push_back(n);
    }
  }
  EXPECT_EQ(onsets, (std::vector<int>{80, 160, 240, 320}));
}

TEST_F(UnitRendererTest, AFailedSampleWriteEndsTheUnitWithItsStatus) {
  Load(SilentUnits());
  UnitTracks tracks(voice_);
  UnitRenderer renderer;
  renderer.Attach(voice_, tracks);
  const UnitListEntry entry{512, 1};
  WaveBuffer buffer;
  testing::ScopedAllocationFailure fail(1);
  EXPECT_EQ(renderer.RenderUnit(&entry, nullptr, 512, 512, 256, buffer), VELMORA2_OUT_OF_MEMORY);
  EXPECT_EQ(buffer.Length(), 0u);
}

}  // namespace
}  // namespace velmora2

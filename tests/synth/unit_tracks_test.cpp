#include "synth/unit_tracks.h"

#include <gtest/gtest.h>

#include <vector>

#include "voice/voice_data.h"
#include "tests/support/voice_builder.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using testing::BuilderRow;
using testing::BuilderSet;
using testing::BuilderUnit;
using testing::VoiceBuilder;

constexpr std::array<int, 8> kFlat = {30792, 25102, 16384, 5690, -5690, -16384, -25102, -30792};

BuilderSet Set(int pulseLevel, int noiseLevel, int lspShift = 0) {
  BuilderSet set;
  for (int k = 0; k < 8; ++k) set.lsp[static_cast<std::size_t>(k)] = kFlat[static_cast<std::size_t>(k)] + lspShift;
  set.pulseLevel = pulseLevel;
  set.noiseLevel = noiseLevel;
  return set;
}

// Ten spectral sets; those of the worked example carry their levels (pulse
// level / noise level): 5 2000/1000, 7 4000/3000, 9 1000/500, 3 0/2048,
// 4 0/1024. Set 7's cosines lie 100 above set 5's.
VoiceBuilder ExampleBuilder() {
  VoiceBuilder builder;
  builder.Sets().assign(10, Set(0, 0));
  builder.Sets()[5] = Set(2000, 1000);
  builder.Sets()[7] = Set(4000, 3000, 100);
  builder.Sets()[9] = Set(1000, 500);
  builder.Sets()[3] = Set(0, 2048);
  builder.Sets()[4] = Set(0, 1024);
  return builder;
}

// Unit 1: duration 560; voiced rows (0, 100/20, set 5) and (400, 60/40,
// set 7); unvoiced rows (200, 128, set 3) and (480, 64, set 4). Unit 2 (its
// next unit): one voiced row (0, 80/10, set 9), no unvoiced rows.
BuilderUnit ExampleUnit() {
  BuilderUnit unit;
  unit.duration = 560;
  unit.voiced = {{0, 100, 20, 5}, {400, 60, 40, 7}};
  unit.unvoiced = {{200, 128, 0, 3}, {480, 64, 0, 4}};
  return unit;
}

BuilderUnit NextUnit() {
  BuilderUnit unit;
  unit.duration = 300;
  unit.voiced = {{0, 80, 10, 9}};
  return unit;
}

class UnitTracksTest : public ::testing::Test {
 protected:
  void Load(const VoiceBuilder& builder) {
    image_ = builder.Build();
    ASSERT_EQ(voice_.LoadVoice(image_.data(), true), VELMORA2_OK);
  }

  // The worked example's voice: unit 1 the example unit, unit 2 its next.
  void LoadExample() {
    VoiceBuilder builder = ExampleBuilder();
    builder.Steady().push_back(ExampleUnit());
    builder.Steady().push_back(NextUnit());
    Load(builder);
  }

  std::vector<std::uint8_t> image_;
  VoiceData voice_;
};

TEST_F(UnitTracksTest, TheWorkedExampleBuildsItsTracks) {
  LoadExample();
  UnitTracks tracks(voice_);
  tracks.BeginUnit(1, 2);

  ASSERT_EQ(tracks.VoicedGainLength(), 3);
  const int gains[3][3] = {{0, 100, 20}, {400, 60, 40}, {560, 80, 10}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tracks.VoicedGainAt(i).time, gains[i][0]);
    EXPECT_EQ(tracks.VoicedGainAt(i).pulseWeight, gains[i][1]);
    EXPECT_EQ(tracks.VoicedGainAt(i).noiseWeight, gains[i][2]);
  }
  ASSERT_EQ(tracks.VoicedSpectrumLength(), 3);
  const int spectrum[3][2] = {{0, 5}, {400, 7}, {560, 9}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tracks.VoicedSpectrumAt(i).time, spectrum[i][0]);
    EXPECT_EQ(tracks.VoicedSpectrumAt(i).set, spectrum[i][1]);
  }
  ASSERT_EQ(tracks.UnvoicedLength(), 4);
  const int unvoiced[4][3] = {{0, 255, 0}, {200, 3, 128}, {480, 4, 64}, {560, 255, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tracks.UnvoicedAt(i).time, unvoiced[i][0]);
    EXPECT_EQ(tracks.UnvoicedAt(i).set, unvoiced[i][1]);
    EXPECT_EQ(tracks.UnvoicedAt(i).noiseWeight, unvoiced[i][2]);
  }
  EXPECT_EQ(tracks.UnitDuration(), 560);
}

TEST_F(UnitTracksTest, TheWorkedExampleFramesGiveTheirGainsAndSpectra) {
  LoadExample();
  UnitTracks tracks(voice_);
  tracks.BeginUnit(1, 2);

  struct Frame {
    int t;
    int voicedResult, pulseGain, noiseGain, lastVoicedSet;
    int unvoicedResult, unvoicedGain, lastUnvoicedSet;
  };
  const Frame frames[] = {
      {0, 3, 48, 4, 5, 0, 0, 255},
      {200, 3, 58, 14, 255, 0, 0, 255},  // spectrum interpolated, w = 64
      {240, 3, 59, 16, 255, 3, 29, 4},   // unvoiced: set 4 (the segment's end), weight 119
      {400, 3, 58, 29, 7, 1, 20, 4},
      {440, 3, 51, 18, 255, 1, 18, 4},   // interpolated toward set 9, w = 32
      {520, 3, 32, 4, 255, 0, 0, 4},     // the unvoiced closing entry has set 255
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.t);
    std::int16_t pulse = -1, noise = -1, unvoicedGain = -1;
    std::int16_t lsp[8] = {};
    EXPECT_EQ(tracks.InterpolateVoiced(static_cast<std::uint16_t>(f.t), pulse, noise, lsp), f.voicedResult);
    EXPECT_EQ(pulse, f.pulseGain);
    EXPECT_EQ(noise, f.noiseGain);
    EXPECT_EQ(tracks.LastVoicedSet(), f.lastVoicedSet);
    if (f.t == 200) {
      // Halfway from set 5 toward set 7, whose cosines lie 100 higher.
      for (int k = 0; k < 8; ++k) EXPECT_EQ(lsp[k], kFlat[static_cast<std::size_t>(k)] + 50);
    }
    EXPECT_EQ(tracks.InterpolateUnvoiced(static_cast<std::uint16_t>(f.t), unvoicedGain, lsp), f.unvoicedResult);
    EXPECT_EQ(unvoicedGain, f.unvoicedGain);
    EXPECT_EQ(tracks.LastUnvoicedSet(), f.lastUnvoicedSet);
  }
}

TEST_F(UnitTracksTest, ASetAlreadyHeldIsNotDeliveredAgain) {
  LoadExample();
  UnitTracks tracks(voice_);
  tracks.BeginUnit(1, 2);
  std::int16_t pulse = 0, noise = 0;
  std::int16_t lsp[8] = {};
  EXPECT_EQ(tracks.InterpolateVoiced(0, pulse, noise, lsp), kNewSpectrumFrame);
  EXPECT_EQ(lsp[0], kFlat[0]);
  std::int16_t untouched[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(tracks.InterpolateVoiced(0, pulse, noise, untouched), kSameSpectrumFrame);
  EXPECT_EQ(untouched[0], 1);
  EXPECT_EQ(untouched[7], 8);
  // Where the spectrum is interpolated every frame delivers one.
  EXPECT_EQ(tracks.InterpolateVoiced(200, pulse, noise, lsp), kNewSpectrumFrame);
  EXPECT_EQ(tracks.InterpolateVoiced(200, pulse, noise, lsp), kNewSpectrumFrame);
  // Past the unit's end both paths are off and nothing is written.
  pulse = noise = 99;
  EXPECT_EQ(tracks.InterpolateVoiced(600, pulse, noise, lsp), kPathOffFrame);
  EXPECT_EQ(pulse, 99);
  // A reset forgets the held sets.
  tracks.ResetSetCaches();
  EXPECT_EQ(tracks.LastVoicedSet(), 255);
  EXPECT_EQ(tracks.InterpolateVoiced(0, pulse, noise, lsp), kNewSpectrumFrame);
}

TEST_F(UnitTracksTest, TracksOpenWithWhatThePreviousUnitLeft) {
  VoiceBuilder builder = ExampleBuilder();
  builder.Steady().push_back(ExampleUnit());  // 1
  builder.Steady().push_back(NextUnit());     // 2
  BuilderUnit late;                           // 3: first row not at time 0
  late.duration = 200;
  late.voiced = {{100, 30, 0, 5}};
  builder.Steady().push_back(late);
  BuilderUnit noVoicedRows;                   // 4: only an unvoiced row
  noVoicedRows.duration = 240;
  noVoicedRows.unvoiced = {{0, 50, 0, 3}};
  builder.Steady().push_back(noVoicedRows);
  Load(builder);

  UnitTracks tracks(voice_);
  // A fresh call starts from silence.
  tracks.BeginUnit(3, 2);
  EXPECT_EQ(tracks.VoicedGainAt(0).pulseWeight, 0);
  EXPECT_EQ(tracks.VoicedSpectrumAt(0).set, 255);
  EXPECT_EQ(tracks.UnvoicedAt(0).set, 255);

  tracks.BeginUnit(1, 3);  // closes with unit 3's first row (100, 30/0, set 5)
  EXPECT_EQ(tracks.VoicedGainAt(2).time, 560);
  EXPECT_EQ(tracks.VoicedGainAt(2).pulseWeight, 30);
  tracks.BeginUnit(3, 4);
  // The opening entry holds unit 1's closing values at time 0.
  ASSERT_EQ(tracks.VoicedGainLength(), 3);
  EXPECT_EQ(tracks.VoicedGainAt(0).time, 0);
  EXPECT_EQ(tracks.VoicedGainAt(0).pulseWeight, 30);
  EXPECT_EQ(tracks.VoicedGainAt(1).time, 100);
  EXPECT_EQ(tracks.VoicedSpectrumAt(0).set, 5);
  // Unit 4 has no voiced rows: its gain track is the opening and closing
  // entries only.
  tracks.BeginUnit(4, 2);
  ASSERT_EQ(tracks.VoicedGainLength(), 2);
  EXPECT_EQ(tracks.VoicedGainAt(0).time, 0);
  EXPECT_EQ(tracks.VoicedGainAt(1).time, 240);
  EXPECT_EQ(tracks.VoicedGainAt(1).pulseWeight, 80);  // unit 2's first row
  ASSERT_EQ(tracks.UnvoicedLength(), 2);
  EXPECT_EQ(tracks.UnvoicedAt(0).set, 3);
  EXPECT_EQ(tracks.UnvoicedAt(1).set, 255);  // unit 2 has no unvoiced rows
}

TEST_F(UnitTracksTest, SelectorMarkers) {
  VoiceBuilder builder = ExampleBuilder();
  BuilderUnit markers;  // 1
  markers.duration = 400;
  markers.voiced = {{0, 10, 0, 5}, {100, 20, 0, 254}, {200, 30, 0, 252}, {300, 40, 0, 253}};
  markers.unvoiced = {{50, 60, 0, 252}, {150, 70, 0, 253}};
  builder.Steady().push_back(markers);
  BuilderUnit next;  // 2: one voiced and one unvoiced row
  next.voiced = {{0, 1, 2, 7}};
  next.unvoiced = {{0, 90, 0, 4}};
  builder.Steady().push_back(next);
  BuilderUnit copiesMarker;  // 3: first selectors are markers
  copiesMarker.voiced = {{0, 1, 2, 252}};
  copiesMarker.unvoiced = {{0, 5, 0, 252}};
  builder.Steady().push_back(copiesMarker);
  Load(builder);

  UnitTracks tracks(voice_);
  tracks.BeginUnit(1, 2);
  // 254 adds a weight breakpoint but no spectral one; 252 repeats the last
  // set; 253 takes the next unit's first selector.
  EXPECT_EQ(tracks.VoicedGainLength(), 5);
  ASSERT_EQ(tracks.VoicedSpectrumLength(), 4);
  const int spectrum[4][2] = {{0, 5}, {200, 5}, {300, 7}, {400, 7}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tracks.VoicedSpectrumAt(i).time, spectrum[i][0]);
    EXPECT_EQ(tracks.VoicedSpectrumAt(i).set, spectrum[i][1]);
  }
  // Unvoiced: 252 keeps the opening set (none yet); 253 takes the next
  // unit's first unvoiced selector; the closing entry its first unvoiced row.
  ASSERT_EQ(tracks.UnvoicedLength(), 4);
  EXPECT_EQ(tracks.UnvoicedAt(1).set, 255);
  EXPECT_EQ(tracks.UnvoicedAt(2).set, 4);
  EXPECT_EQ(tracks.UnvoicedAt(3).set, 4);
  EXPECT_EQ(tracks.UnvoicedAt(3).noiseWeight, 90);

  // A marker copied from the next unit means nothing here: it switches the
  // path off instead of naming a set beyond the table.
  tracks.BeginUnit(1, 3);
  EXPECT_EQ(tracks.VoicedSpectrumAt(2).set, 255);
  EXPECT_EQ(tracks.VoicedSpectrumAt(3).set, 255);
  EXPECT_EQ(tracks.UnvoicedAt(2).set, 255);
  EXPECT_EQ(tracks.UnvoicedAt(3).set, 255);
}

TEST_F(UnitTracksTest, BurstRow) {
  VoiceBuilder builder = ExampleBuilder();
  builder.Bursts().resize(3);
  BuilderUnit plosive;
  plosive.voiced = {{0, 0, 0, 255}};
  plosive.hasBurst = true;
  plosive.burst = {120, 64, 0, 2};
  builder.Steady().push_back(plosive);
  builder.Steady().push_back(NextUnit());
  Load(builder);
  UnitTracks tracks(voice_);
  std::uint16_t start = 7;
  std::uint8_t gain = 7;
  tracks.BeginUnit(2, 1);
  EXPECT_EQ(tracks.SelectBurst(start, gain), nullptr);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(gain, 0);
  tracks.BeginUnit(1, 2);
  EXPECT_EQ(tracks.SelectBurst(start, gain), voice_.BurstTable() + 2 * 80 * 2);
  EXPECT_EQ(start, 120);
  EXPECT_EQ(gain, 64);
}

}  // namespace
}  // namespace velmora2

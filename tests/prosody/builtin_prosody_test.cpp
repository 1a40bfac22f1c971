// The built-in voice's prosody block, read as the pitch stage reads it: the
// values every fixture voice also holds, and the shapes of its contour
// records (every pattern row at its own mora count, positions 0 to m for a
// record followed by another phrase and 0 to m-1 for a final one).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/accent_pattern_table.h"
#include "data/builtin_voice.h"
#include "prosody/contour_point.h"
#include "prosody/prosody_parameters.h"
#include "voice/voice_data.h"
#include "voice/voice_format.h"
#include "tests/prosody/fixture_voice.h"

namespace velmora2 {
namespace {

std::string Describe(bool final, const AccentPatternRow& p, const std::vector<int>& v) {
  std::string s = std::string(final ? "final" : "non-final") + " m " + std::to_string(p.moraCount) + " k " +
                  std::to_string(p.accent) + " e " + std::to_string(p.endingClass) + ":";
  for (int x : v) s += " " + std::to_string(x);
  return s;
}

TEST(BuiltinProsodyTest, KeepsTheGivenValuesRecordsAndStretchPoints) {
  VoiceData voice;
  ASSERT_EQ(voice.LoadVoice(kBuiltinVoiceImage, true), 0);
  const ProsodyParameters prosody(voice.ProsodyBlock());
  const testing::FixtureProsody given;
  EXPECT_EQ(prosody.Gain(), given.gain);
  EXPECT_EQ(prosody.ScaledBase(), given.scaledBase);
  EXPECT_EQ(prosody.Base(), given.base);
  EXPECT_EQ(prosody.Declination(), given.declination);
  EXPECT_EQ(prosody.QuestionRise(), given.questionRise);
  EXPECT_EQ(voice.ProsodyBlock()[voice_format::kProsodyByte8Offset], 2);
  for (int t = 2; t <= 9; ++t) EXPECT_EQ(prosody.StartLevel(t), given.startLevels[t - 2]) << "t " << t;
  for (const testing::ContourRecordValues& r : given.contour) {
    EXPECT_EQ(prosody.StretchPoint(r.record), r.stretch) << "record " << r.record;
    for (std::size_t i = 0; i < r.values.size(); ++i) {
      EXPECT_EQ(prosody.ContourEntry(r.record, static_cast<int>(i)), r.values[i]) << "record " << r.record << " v" << i;
    }
  }
  // Stretch points 5, 4 or 2 in the six-mora records, 0 elsewhere; the final
  // records of the three ending classes are the same.
  for (const AccentPatternRow& p : kAccentPatternTable) {
    for (const int record : {static_cast<int>(p.row), 60 + p.row}) {
      const int s = prosody.StretchPoint(record);
      if (p.moraCount == 6) {
        EXPECT_TRUE(s == 5 || s == 4 || s == 2) << "record " << record;
      } else {
        EXPECT_EQ(s, 0) << "record " << record;
      }
    }
  }
  for (int row = 0; row < 20; ++row) {
    for (const int other : {80 + row, 100 + row}) {
      EXPECT_EQ(prosody.StretchPoint(60 + row), prosody.StretchPoint(other)) << "record " << other;
      for (int i = 0; i < voice_format::kContourValueCount; ++i) {
        EXPECT_EQ(prosody.ContourEntry(60 + row, i), prosody.ContourEntry(other, i)) << "record " << other;
      }
    }
  }
}

TEST(BuiltinProsodyTest, ContourRecordsKeepTheAccentShapes) {
  VoiceData voice;
  ASSERT_EQ(voice.LoadVoice(kBuiltinVoiceImage, true), 0);
  const ProsodyParameters prosody(voice.ProsodyBlock());
  for (const bool final : {false, true}) {
    for (const AccentPatternRow& p : kAccentPatternTable) {
      const int m = p.moraCount;
      const int k = p.accent;
      std::vector<int> v;
      for (int i = 0; i < (final ? m : m + 1); ++i) v.push_back(ContourPoint(prosody, final, p.row, i, m));
      SCOPED_TRACE(Describe(final, p, v));
      const int peak = *std::max_element(v.begin(), v.end());
      if (k == 0) {
        // Low first mora, then up and staying up.
        EXPECT_GE(*std::min_element(v.begin() + 1, v.end()), v[0]);
      } else {
        // Down after the nucleus (mora k - 1); a phrase followed by another
        // one has its highest value there.
        EXPECT_LT(v[k], v[k - 1]);
        if (!final) {
          EXPECT_EQ(v[k - 1], peak);
        }
      }
      // A final phrase ends below its peak, except a two-mora unaccented one,
      // which has only its rise.
      if (final && (k != 0 || m > 2)) {
        EXPECT_LT(v.back(), peak);
      }
    }
  }
}

}  // namespace
}  // namespace velmora2

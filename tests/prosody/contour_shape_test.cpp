// The shapes of the built-in voice's contour records, read as the pitch stage
// reads them: every pattern row at its own mora count, positions 0 to m for a
// record followed by another phrase and 0 to m-1 for a final one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/accent_pattern_table.h"
#include "data/builtin_voice.h"
#include "prosody/contour_point.h"
#include "prosody/prosody_parameters.h"
#include "synth/voice_data.h"

namespace velmora2 {
namespace {

std::string Describe(bool final, const AccentPatternRow& p, const std::vector<int>& v) {
  std::string s = std::string(final ? "final" : "non-final") + " m " + std::to_string(p.moraCount) + " k " +
                  std::to_string(p.accent) + " e " + std::to_string(p.endingClass) + ":";
  for (int x : v) s += " " + std::to_string(x);
  return s;
}

TEST(ContourShapeTest, BuiltinRecordsKeepTheAccentShapes) {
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

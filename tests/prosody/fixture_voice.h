// Test helper: a small voice image built in the test, with a prosody block
// whose values the tests choose and a unit table of chosen keys, loaded
// through VoiceData::LoadVoice like any caller's voice. The tests of the
// pitch and unit stages use it instead of the built-in voice.
#ifndef VELMORA2_TESTS_PROSODY_FIXTURE_VOICE_H
#define VELMORA2_TESTS_PROSODY_FIXTURE_VOICE_H

#include <array>
#include <cstdint>
#include <vector>

#include "prosody/prosody_parameters.h"
#include "prosody/unit_lookup.h"
#include "voice/voice_data.h"

namespace velmora2 {
namespace testing {

// Contour record `record` (0 to 119): its stretch point and its first
// values (v[0] on); the values not given are 0.
struct ContourRecordValues {
  int record;
  int stretch;
  std::vector<int> values;
};

// The contour records every fixture voice holds, unless a test replaces
// them:
// R0 40 81 70; R5 100 75 28; R20 40 81 86; R40 40 81 60;
// R4 (s 5) 40 76 84 86 82 74 54; R9 (s 4) 100 88 51 38 26 20 18;
// R13 (s 5) 40 100 90 57 22 3 1; R60 40 70; R65 100 40;
// R79 (s 4) 40 65 81 84 68 6; R80 40 70.
std::vector<ContourRecordValues> ListedContourRecords();

struct FixtureProsody {
  int gain = 107;
  int scaledBase = 28;
  int base = 217;
  int declination = 768;
  int questionRise = 100;
  // Start levels for the previous ending types 2 to 9.
  std::array<int, 8> startLevels = {0, 560, 682, 1024, 857, 909, 1024, 1024};
  // Every other record is all 0.
  std::vector<ContourRecordValues> contour = ListedContourRecords();
};

struct FixtureUnits {
  std::vector<UnitKey> steady;
  std::vector<UnitKey> transition;
};

// Steady units: (0, 0) first, then (0, 1) to (0, 6), (6, 6), (1, 1), (2, 1),
// (25, 1), (26, 1). Transition units: (255, 255) first, which no lookup
// matches, then (0, 0), (1, 0), (2, 0), (3, 0), (0, 25), (1, 1), (1, 25),
// (2, 25), (12, 0), (12, 25), (6, 0).
FixtureUnits DefaultFixtureUnits();

// A complete voice image: seven chunks, the maker mark in the header text
// and a balanced word sum. Every unit owns one voiced row (voicing off at
// its 200-sample duration); one spectral set, silent pulse and noise tables,
// no bursts.
std::vector<std::uint8_t> BuildVoiceImage(const FixtureProsody& prosody, const FixtureUnits& units);

// A built and loaded fixture image. Not copyable: the VoiceData points into
// the image it owns.
class FixtureVoice {
 public:
  explicit FixtureVoice(const FixtureProsody& prosody = FixtureProsody(),
                        const FixtureUnits& units = DefaultFixtureUnits());
  FixtureVoice(const FixtureVoice&) = delete;
  FixtureVoice& operator=(const FixtureVoice&) = delete;

  int LoadStatus() const { return status_; }
  const VoiceData& Voice() const { return voice_; }
  ProsodyParameters Prosody() const { return ProsodyParameters(voice_.ProsodyBlock()); }
  // The key of unit `index` of the loaded unit table.
  UnitKey KeyOf(int index) const;

 private:
  std::vector<std::uint8_t> image_;
  VoiceData voice_;
  int status_;
};

}  // namespace testing
}  // namespace velmora2

#endif

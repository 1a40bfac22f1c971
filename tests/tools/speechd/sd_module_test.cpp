// The parts of sd_velmora2 that the daemon test does not single out: its
// configuration file, the escaping of audio bytes and the settings' scales.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/sd_velmora2/module_config.h"
#include "tools/sd_velmora2/module_output.h"
#include "tools/sd_velmora2/speechd_controls.h"

namespace velmora2 {
namespace sd_module {
namespace {

// Compares the configuration file in the source tree with a default-constructed ModuleConfig, so a
// new default voice or folder has to be changed in both places.
TEST(ModuleConfig, ShippedFileGivesTheDefaults) {
  std::ifstream file(std::string(VELMORA2_SOURCE_DIR) + "/tools/sd_velmora2/velmora2.conf");
  ASSERT_TRUE(file);
  std::stringstream text;
  text << file.rdbuf();
  std::vector<std::string> problems;
  const ModuleConfig config = ParseModuleConfig(text.str(), problems);
  // problems.front() is evaluated only when the check fails, because the macro skips the streamed
  // operands on success; on an empty vector the call would be undefined.
  EXPECT_TRUE(problems.empty()) << problems.front();
  const ModuleConfig defaults;
  EXPECT_EQ(config.defaultVoice, defaults.defaultVoice);
  EXPECT_EQ(config.voiceFolder, defaults.voiceFolder);
  EXPECT_EQ(config.sampleRate, 8000);
}

TEST(ModuleConfig, ReadsValuesAndReportsWhatItSkips) {
  std::vector<std::string> problems;
  const ModuleConfig config = ParseModuleConfig(
      "# comment\n"
      "  Velmora2DefaultVoice   \"large\"  \n"
      "Velmora2VoiceFolder \"/some folder/voices\"\n"
      "Velmora2SampleRate 16000\n"
      "Velmora2SampleRate fast\n"
      "Velmora2Dictionary\n"
      "Velmora2Voice large\n"
      "Velmora2DefaultVoice \"unclosed\n",
      problems);
  EXPECT_EQ(config.defaultVoice, "large");
  EXPECT_EQ(config.voiceFolder, "/some folder/voices");
  EXPECT_EQ(config.sampleRate, 16000);
  EXPECT_EQ(config.dictionary, "");
  EXPECT_EQ(problems, (std::vector<std::string>{"line 5: Velmora2SampleRate \"fast\" is not a sample rate",
                                                "line 6: Velmora2Dictionary has no value",
                                                "line 7: unknown option Velmora2Voice",
                                                "line 8: Velmora2DefaultVoice has no value"}));
}

TEST(ModuleOutput, EscapesLineFeedsAndTheEscapeByte) {
  // The escape byte 0x7D goes before the original byte XOR 0x20: 0x0A becomes 7D 2A and 0x7D
  // becomes 7D 5D. A plain 0x2A or 0x5D passes unchanged, and so does the zero byte, hence the
  // explicit length of 8.
  const unsigned char bytes[] = {0x0A, 0x7D, 0x00, 0x41, 0x2A, 0x5D};
  EXPECT_EQ(ModuleOutput::Escape(bytes, sizeof bytes), std::string("\x7D\x2A\x7D\x5D\x00\x41\x2A\x5D", 8));
}

TEST(SpeechdControls, ScalesAndLimits) {
  // Volume and pitch are linear, but rate is geometric on each side of 0: -50 gives 100 / sqrt(2),
  // about 71, and 50 gives 100 * sqrt(6), about 245.
  const struct {
    int setting, rate, volume;
    double pitch;
  } cases[] = {{-100, 50, 0, -6.0}, {-50, 71, 25, -3.0}, {0, 100, 50, 0.0}, {50, 245, 75, 3.0}, {100, 600, 100, 6.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(RatePercent(c.setting), c.rate) << c.setting;
    EXPECT_EQ(VolumePercent(c.setting), c.volume) << c.setting;
    EXPECT_DOUBLE_EQ(PitchSemitones(c.setting), c.pitch) << c.setting;
  }
  SpeechdControls controls;
  EXPECT_TRUE(ApplySetting("rate", "250", controls));
  // The field keeps the setting, limited to 100, and not the percentage, which would be 600.
  EXPECT_EQ(controls.rate, 100);
  EXPECT_FALSE(ApplySetting("pitch", "high", controls));
  EXPECT_FALSE(ApplySetting("volume", "", controls));
  EXPECT_TRUE(ApplySetting("synthesis_voice", "large", controls));
  EXPECT_EQ(controls.voice, "large");
  // The word NULL clears the voice chosen before; it is not taken as a voice name.
  EXPECT_TRUE(ApplySetting("synthesis_voice", "NULL", controls));
  EXPECT_EQ(controls.voice, "");
  EXPECT_TRUE(ApplySetting("punctuation_mode", "all", controls));
}

}  // namespace
}  // namespace sd_module
}  // namespace velmora2

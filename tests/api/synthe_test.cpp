// The exported functions, seen as a host program sees them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "data/builtin_voice.h"
#include "tests/support/failing_heap.h"
#include "tests/support/voice_builder.h"
#include "tests/support/speak.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using testing::LiveBlocks;
using testing::ScopedAllocationFailure;

// Shift-JIS spellings of the kana and marks used below.
const std::string kA = "\x83\x41";          // ア
const std::string kI = "\x83\x43";          // イ
const std::string kComma = "\x81\x41";      // 、
const std::string kFullStop = "\x81\x42";   // 。
const std::string kUnknown = "\x83\x94";    // ヴ, which has no reading

using Result = testing::SyntheResult;
using testing::Speak;

// The samples of an image, after its 44-byte header.
std::vector<std::int16_t> Samples(const Result& result) {
  std::vector<std::int16_t> samples;
  for (std::size_t i = 44; i + 1 < result.image.size(); i += 2) {
    samples.push_back(static_cast<std::int16_t>(result.image[i] | (result.image[i + 1] << 8)));
  }
  return samples;
}

// A voice whose units all last 0 samples: its images hold the pauses alone,
// so their lengths can be read off exactly.
const std::vector<std::uint8_t>& SilentVoice() {
  static const std::vector<std::uint8_t> image = [] {
    testing::VoiceBuilder builder;
    builder.Steady()[0].duration = 0;
    builder.Transition()[0].duration = 0;
    return builder.Build();
  }();
  return image;
}

std::vector<std::uint8_t> BuiltinVoiceCopy() {
  return std::vector<std::uint8_t>(kBuiltinVoiceImage, kBuiltinVoiceImage + kBuiltinVoiceImageSize);
}

// One breath group of 512 morae: four phrases of 128, joined by "/".
std::string LongGroup() {
  std::string group;
  for (int phrase = 0; phrase < 4; ++phrase) {
    if (phrase > 0) group += "/";
    for (int i = 0; i < 128; ++i) group += kA;
  }
  return group;
}

TEST(SyntheTest, EmptyOrNullTextReports111AndAllocatesNothing) {
  const int before = LiveBlocks();
  int size = 0;
  EXPECT_EQ(Velmora2_Synthe("", 100, &size, nullptr), nullptr);
  EXPECT_EQ(size, VELMORA2_EMPTY_TEXT);
  size = 0;
  EXPECT_EQ(Velmora2_Synthe(nullptr, 100, &size, nullptr), nullptr);
  EXPECT_EQ(size, VELMORA2_EMPTY_TEXT);
  // 111 comes before everything, also before a broken voice image.
  const std::uint8_t garbage[64] = {1, 2, 3};
  EXPECT_EQ(Velmora2_Synthe("", 100, &size, garbage), nullptr);
  EXPECT_EQ(size, VELMORA2_EMPTY_TEXT);
  EXPECT_EQ(LiveBlocks(), before);
}

TEST(SyntheTest, NullSizeReturnsNullAndDoesNothing) {
  const int before = LiveBlocks();
  testing::FailAllocationNumber(0);
  EXPECT_EQ(Velmora2_Synthe((kA + kFullStop).c_str(), 100, nullptr, nullptr), nullptr);
  EXPECT_EQ(testing::AllocationCount(), 0);
  EXPECT_EQ(LiveBlocks(), before);
}

TEST(SyntheTest, FreeWaveIgnoresNull) { Velmora2_FreeWave(nullptr); }

TEST(SyntheTest, ATextThatReadsToNoSymbolsGivesAnEmptyWav) {
  for (const std::string& text : {std::string(" ") + kA, std::string("\t"), std::string("\n") + kA,
                                  std::string("<NUM VAL=>")}) {
    const Result result = Speak(text);
    ASSERT_EQ(result.status, 0);
    ASSERT_EQ(result.image.size(), 44u);
    EXPECT_EQ(std::memcmp(result.image.data(), "RIFF", 4), 0);
    EXPECT_EQ(result.image[40] | (result.image[41] << 8), 0);
  }
}

TEST(SyntheTest, PausesFollowTheBreathGroups) {
  struct Case {
    std::string text;
    int speed;
    std::vector<int> zeroRuns;  // the image's samples: these runs of zeros, in order
  };
  const Case cases[] = {
      // The pause after the first group, then always 256 after the last.
      {kA + kFullStop + kI + kFullStop, 100, {4000, 256}},
      {kA + kFullStop + kI + kFullStop, 50, {8000, 256}},
      {kA + kFullStop + kI + kFullStop, 300, {1328, 256}},
      {kA + kI, 100, {256}},
      {kComma + kA, 100, {2000, 256}},
      {kA + "," + kI, 100, {666, 256}},
      {kA + "," + kI, 300, {221, 256}},
      {kA + "," + kI, 50, {1332, 256}},
      // "?" adds no pause of its own; ",." adds both.
      {kA + "?" + kI, 100, {256}},
      {kA + ",." + kI, 100, {4666, 256}},
      // The last group's own pause is replaced by the final 256 samples.
      {kA + kFullStop + kFullStop + kFullStop, 50, {256}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " at speed " + std::to_string(c.speed));
    const Result result = Speak(c.text, c.speed, SilentVoice().data());
    ASSERT_EQ(result.status, 0);
    int total = 0;
    for (int run : c.zeroRuns) total += run;
    const std::vector<std::int16_t> samples = Samples(result);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(total));
    for (std::int16_t s : samples) ASSERT_EQ(s, 0);
    EXPECT_EQ(result.image.size(), 44u + 2u * static_cast<std::size_t>(total));
  }
}

TEST(SyntheTest, SpeechEndsWithTheFinalPause) {
  const Result result = Speak(kA + kComma + kI + kFullStop);
  ASSERT_EQ(result.status, 0);
  const std::vector<std::int16_t> samples = Samples(result);
  ASSERT_GT(samples.size(), 2000u + 256u);
  int nonzero = 0;
  for (std::int16_t s : samples) nonzero += s != 0;
  EXPECT_GT(nonzero, 0);
  for (std::size_t i = samples.size() - 256; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0) << i;
  EXPECT_EQ(result.image.size(), 44u + 2u * samples.size());
}

TEST(SyntheTest, LongPausesSaturateInsteadOfWrapping) {
  // Nine full stops between two groups at the slowest speed: 72000 samples
  // are more than a pause holds, so the pause is 65535 samples.
  std::string text = kA;
  for (int i = 0; i < 9; ++i) text += kFullStop;
  text += kI;
  const Result result = Speak(text, 50, SilentVoice().data());
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(Samples(result).size(), 65535u + 256u);
}

TEST(SyntheTest, LongCallerUnitsScaleWithTheSpeedWithoutWrapping) {
  // Units of 40000 samples: at speed 50 and lengthened, one lasts 120000
  // samples, more than 16 bits count.
  testing::VoiceBuilder builder;
  builder.Steady()[0].duration = 40000;
  builder.Transition()[0].duration = 40000;
  const std::vector<std::uint8_t> voice = builder.Build();
  const Result normal = Speak(kA + kFullStop, 100, voice.data());
  const Result slow = Speak(kA + kFullStop, 50, voice.data());
  ASSERT_EQ(normal.status, 0);
  ASSERT_EQ(slow.status, 0);
  // Without the 256 samples of the final pause, speed 50 is twice as long.
  const std::size_t normalUnits = normal.image.size() - 44 - 512;
  EXPECT_GE(normalUnits, 2u * 40000u);
  EXPECT_EQ(slow.image.size() - 44 - 512, 2 * normalUnits);
}

TEST(SyntheTest, OutOfRangeSpeedsAreLimited) {
  const std::string text = kA + kFullStop + kI + kComma + kA;
  const Result slowest = Speak(text, 50);
  const Result fastest = Speak(text, 300);
  ASSERT_EQ(slowest.status, 0);
  ASSERT_EQ(fastest.status, 0);
  EXPECT_NE(slowest.image, fastest.image);
  for (int speed : {0, 49, 65536 + 50}) EXPECT_EQ(Speak(text, speed).image, slowest.image) << speed;
  for (int speed : {301, -1, 100000}) EXPECT_EQ(Speak(text, speed).image, fastest.image) << speed;
}

TEST(SyntheTest, CallerSuppliedCopyOfTheBuiltinVoiceGivesTheSameImage) {
  const std::vector<std::uint8_t> voice = BuiltinVoiceCopy();
  const std::string text = kA + kComma + kI + kFullStop;
  const Result builtin = Speak(text);
  const Result supplied = Speak(text, 100, voice.data());
  ASSERT_EQ(builtin.status, 0);
  EXPECT_EQ(supplied.status, 0);
  EXPECT_EQ(supplied.image, builtin.image);
  EXPECT_EQ(voice, BuiltinVoiceCopy());
}

TEST(SyntheTest, StatusesComeInTheirOrder) {
  std::vector<std::uint8_t> badTag = BuiltinVoiceCopy();
  badTag[2] ^= 0x01;  // the header tag
  std::vector<std::uint8_t> damaged = BuiltinVoiceCopy();
  damaged[200] ^= 0x40;  // breaks the word sum
  struct Case {
    std::string text;
    const std::uint8_t* voice;
    int status;
  };
  const Case cases[] = {
      // The voice is checked before a byte of the text is read.
      {kUnknown, badTag.data(), VELMORA2_VOICE_BAD_HEADER},
      {kUnknown, damaged.data(), VELMORA2_VOICE_DAMAGED},
      {"<NUM VAL=1>", damaged.data(), VELMORA2_VOICE_DAMAGED},
      // Then the text.
      {kUnknown, nullptr, VELMORA2_UNKNOWN_CHARACTER},
      {kA + kFullStop + kUnknown, nullptr, VELMORA2_UNKNOWN_CHARACTER},
      {kA + "_" + kA, nullptr, VELMORA2_UNKNOWN_CHARACTER},
      {kA + "<FOO VAL=1>", nullptr, VELMORA2_BAD_TAG},
      // Then the breath groups, in order: a group of 512 morae needs 1025
      // units. The whole text is read before any group, so a text fault
      // after that group still wins; a fault in a later group discards the
      // earlier group's samples.
      {LongGroup(), nullptr, VELMORA2_GROUP_TOO_LONG},
      {LongGroup() + kFullStop + kUnknown, nullptr, VELMORA2_UNKNOWN_CHARACTER},
      {kA + kFullStop + LongGroup(), nullptr, VELMORA2_GROUP_TOO_LONG},
  };
  for (const Case& c : cases) {
    const Result result = Speak(c.text, 100, c.voice);
    EXPECT_EQ(result.status, c.status) << c.text.substr(0, 40);
    EXPECT_TRUE(result.image.empty());
  }
}

TEST(SyntheTest, MemoryIsCheckedBeforeTheVoice) {
  std::vector<std::uint8_t> badTag = BuiltinVoiceCopy();
  badTag[2] ^= 0x01;
  const std::string text = kA + kFullStop;
  const struct {
    int failingRequest;
    int status;
  } cases[] = {{1, VELMORA2_OUT_OF_MEMORY}, {2, VELMORA2_NO_WORK_AREA}, {3, VELMORA2_VOICE_BAD_HEADER}};
  for (const auto& c : cases) {
    const int before = LiveBlocks();
    int size = 0;
    unsigned char* wav = nullptr;
    {
      ScopedAllocationFailure fail(c.failingRequest);
      wav = Velmora2_Synthe(text.c_str(), 100, &size, badTag.data());
    }
    EXPECT_EQ(wav, nullptr);
    EXPECT_EQ(size, c.status) << c.failingRequest;
    EXPECT_EQ(LiveBlocks(), before);
  }
}

TEST(SyntheTest, TooManySymbolsFailWith200) {
  std::string fits;
  for (int i = 0; i < 2047; ++i) fits += (i % 2 == 0) ? kA : kComma;
  EXPECT_EQ(Speak(fits).status, 0);
  EXPECT_EQ(Speak(fits + kA).status, VELMORA2_TEXT_TOO_LONG);
}

TEST(SyntheTest, APhraseOf256MoraeFailsWith200) {
  std::string phrase;
  for (int i = 0; i < 255; ++i) phrase += kA;
  EXPECT_EQ(Speak(phrase + kFullStop).status, 0);
  EXPECT_EQ(Speak(phrase + kA + kFullStop).status, VELMORA2_TEXT_TOO_LONG);
}

TEST(SyntheTest, TheCallersTextAndVoiceAreNeverWritten) {
  const std::vector<std::uint8_t> voiceBefore = BuiltinVoiceCopy();
  std::vector<std::uint8_t> voice = voiceBefore;
  for (const std::string& text : {kA + kFullStop, std::string("<NUM VAL=12 COUNTER=x>") + kA,
                                 kA + "<NUM VAL=1", kUnknown}) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    const std::vector<char> before = buffer;
    int size = 0;
    unsigned char* wav = Velmora2_Synthe(buffer.data(), 100, &size, voice.data());
    Velmora2_FreeWave(wav);
    EXPECT_EQ(buffer, before) << text;
    EXPECT_EQ(voice, voiceBefore);
  }
}

TEST(SyntheTest, EveryAllocationFailureReportsItsCodeAndLeaksNothing) {
  // A text long enough for the sample buffer to grow once: its pauses need
  // more than the first 32 KiB block.
  std::string text = kA;
  for (int i = 0; i < 6; ++i) text += kFullStop;
  text += kI;
  struct Case {
    int failingRequest;
    int status;
  };
  const Case cases[] = {
      {1, VELMORA2_OUT_OF_MEMORY},  // the private copy of the text
      {2, VELMORA2_NO_WORK_AREA},   // the work area
      {3, VELMORA2_OUT_OF_MEMORY},  // the first block of the sample buffer
      {4, VELMORA2_OUT_OF_MEMORY},  // its growth
  };
  for (const Case& c : cases) {
    const int before = LiveBlocks();
    int size = 0;
    unsigned char* wav = nullptr;
    {
      ScopedAllocationFailure fail(c.failingRequest);
      wav = Velmora2_Synthe(text.c_str(), 100, &size, nullptr);
    }
    EXPECT_EQ(wav, nullptr) << c.failingRequest;
    EXPECT_EQ(size, c.status) << c.failingRequest;
    EXPECT_EQ(LiveBlocks(), before) << c.failingRequest;
  }
  // With no failure the same call needs exactly those four blocks and
  // leaves only the image.
  testing::FailAllocationNumber(0);
  const int before = LiveBlocks();
  int size = 0;
  unsigned char* wav = Velmora2_Synthe(text.c_str(), 100, &size, nullptr);
  ASSERT_NE(wav, nullptr);
  EXPECT_EQ(testing::AllocationCount(), 4);
  EXPECT_EQ(LiveBlocks(), before + 1);
  Velmora2_FreeWave(wav);
  EXPECT_EQ(LiveBlocks(), before);
}

TEST(SyntheTest, EmptyImageStillNeedsItsBlock) {
  ScopedAllocationFailure fail(3);
  int size = 0;
  EXPECT_EQ(Velmora2_Synthe(" ", 100, &size, nullptr), nullptr);
  EXPECT_EQ(size, VELMORA2_OUT_OF_MEMORY);
}

TEST(SyntheTest, ConcurrentCallsShareOneVoiceImage) {
  const std::vector<std::uint8_t> voice = BuiltinVoiceCopy();
  const std::string texts[] = {kA + kFullStop + kI, kComma + kA + "," + kI + kFullStop, kI + "?" + kA};
  std::vector<Result> expected;
  for (const std::string& text : texts) expected.push_back(Speak(text, 120, voice.data()));
  std::vector<std::thread> threads;
  std::vector<int> mismatches(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        const std::size_t k = static_cast<std::size_t>((t + round) % 3);
        const Result result = Speak(texts[k], 120, voice.data());
        if (result.status != expected[k].status || result.image != expected[k].image) ++mismatches[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace velmora2

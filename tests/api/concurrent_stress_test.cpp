// Many threads at once on voice images that they all share: every call of
// every thread must give exactly what the same call gives on one thread,
// images and statuses alike. Run under ThreadSanitizer it also shows any
// data race between calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "data/builtin_voice.h"
#include "tests/support/sjis.h"
#include "tests/support/speak.h"
#include "tests/support/voice_builder.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using Outcome = testing::SyntheResult;

struct Call {
  std::string text;  // Shift-JIS
  int speed;
  const std::vector<std::uint8_t>* voice;  // nullptr: the built-in voice
};

Outcome Make(const Call& call) {
  return testing::Speak(call.text, call.speed, call.voice == nullptr ? nullptr : call.voice->data());
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A voice of one voiced steady unit and one transition unit, each of 3000
// samples, so that its images are long for few morae.
std::vector<std::uint8_t> LongUnitVoice() {
  testing::VoiceBuilder builder;
  for (testing::BuilderUnit* unit : {&builder.Steady()[0], &builder.Transition()[0]}) {
    unit->duration = 3000;
    unit->voiced = {{0, 200, 20, 0}, {3000, 200, 20, 0}};
  }
  builder.Sets()[0].pulseLevel = 3000;
  return builder.Build();
}

TEST(ConcurrentStressTest, EveryThreadGetsTheSingleThreadedResultOnSharedCallerImages) {
  const std::vector<std::uint8_t> builtinCopy(kBuiltinVoiceImage, kBuiltinVoiceImage + kBuiltinVoiceImageSize);
  const std::vector<std::uint8_t> large = ReadFile(VELMORA2_SOURCE_DIR "/voices/large.voice");
  ASSERT_GT(large.size(), 1000u) << "voices/large.voice could not be read";
  const std::vector<std::uint8_t> longUnits = LongUnitVoice();
  // The built-in voice with one payload byte changed: its words no longer
  // sum to 0, so every call with it reports the damage.
  std::vector<std::uint8_t> damaged = builtinCopy;
  damaged[damaged.size() / 2] ^= 0x5a;
  const std::vector<const std::vector<std::uint8_t>*> voices = {nullptr, &builtinCopy, &large, &longUnits,
                                                                &damaged};
  const std::vector<std::string> texts = {
      testing::Sjis("か'さ。"),
      testing::Sjis("きょ'うわ/い'い/て'んきです。"),
      testing::Sjis("ぎゅ'うにゅうを、<NUMK VAL=3 COUNTER=ほん>/か'いました。"),
      testing::Sjis("でんわば'んごうわ/<NUM VAL=03-1234-5678>+です。"),
      testing::Sjis("あし'たわ/あめ'ですか?"),
      testing::Sjis("ア<NUM VAL=12x>"),  // a status: not a digit
  };
  const int speeds[] = {50, 100, 230};

  std::vector<Call> calls;
  for (const std::vector<std::uint8_t>* voice : voices) {
    for (std::size_t t = 0; t < texts.size(); ++t) calls.push_back({texts[t], speeds[t % 3], voice});
  }
  std::vector<Outcome> expected;
  for (const Call& call : calls) expected.push_back(Make(call));
  // The table holds images and each kind of failure, so that the threads
  // are compared on both.
  for (std::size_t v = 0; v + 1 < voices.size(); ++v) {
    EXPECT_EQ(expected[v * texts.size()].status, 0) << "voice " << v;
  }
  EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                          [](const Outcome& o) { return o.status == VELMORA2_VOICE_DAMAGED; }));
  EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                          [](const Outcome& o) { return o.status == VELMORA2_NOT_A_DIGIT; }));

  const unsigned threadCount = std::max(8u, std::thread::hardware_concurrency());
  const std::size_t rounds = 4;
  std::vector<std::size_t> mismatches(threadCount, 0);
  std::vector<std::size_t> firstMismatch(threadCount, 0);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < threadCount; ++t) {
    threads.emplace_back([&, t] {
      // Each thread starts elsewhere in the table, so that at any moment
      // different calls run side by side on the same images.
      for (std::size_t n = 0; n < rounds * calls.size(); ++n) {
        const std::size_t k = (t * 7 + n) % calls.size();
        if (!(Make(calls[k]) == expected[k]) && mismatches[t]++ == 0) firstMismatch[t] = k;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (unsigned t = 0; t < threadCount; ++t) {
    EXPECT_EQ(mismatches[t], 0u) << "thread " << t << " of " << threadCount << ", first at call "
                                 << firstMismatch[t];
  }
}

}  // namespace
}  // namespace velmora2

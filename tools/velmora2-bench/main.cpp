// velmora2-bench: how fast the library synthesizes, as Google Benchmark
// figures. Besides the time per call it reports the audio produced per
// second of processor time ("audio_s_per_s", the inverse real-time factor).
#include <benchmark/benchmark.h>

#include <string>

#include "velmora2.h"

namespace {

// Shift-JIS phonetic strings. The first is "kyo'uwa/i'i/te'nkidesu." in
// hiragana; the second a longer passage of several breath groups.
const std::string kShort = "\x82\xab\x82\xe5'\x82\xa4\x82\xed/\x82\xa2'\x82\xa2/\x82\xc4'\x82\xf1\x82\xab\x82\xc5\x82\xb7\x81\x42";

std::string LongText() {
  std::string text;
  for (int i = 0; i < 8; ++i) text += kShort.substr(0, kShort.size() - 2) + "\x81\x41";
  return text + "\x81\x42";
}

void Synthesize(benchmark::State& state, const std::string& text) {
  double audioSeconds = 0;
  for (auto _ : state) {
    int size = 0;
    unsigned char* wav = Velmora2_Synthe(text.c_str(), 100, &size, nullptr);
    if (wav == nullptr) {
      state.SkipWithError("synthesis failed");
      break;
    }
    audioSeconds += (size - 44) / 2 / 8000.0;
    benchmark::DoNotOptimize(wav[size - 1]);
    Velmora2_FreeWave(wav);
  }
  state.counters["audio_s_per_s"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}

void BM_ShortSentence(benchmark::State& state) { Synthesize(state, kShort); }
void BM_LongPassage(benchmark::State& state) { Synthesize(state, LongText()); }

}  // namespace

BENCHMARK(BM_ShortSentence);
BENCHMARK(BM_LongPassage);
BENCHMARK_MAIN();

// velmora2-memory: what one call asks of the heap. For each case it prints
// the image size, the allocation requests, the bytes requested, the most
// bytes held at once, and the processor and wall-clock time of the call.
//
//   velmora2-memory [CASE...]     (no case: every case but "long-units-max")
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/counting_heap.h"
#include "bench/long_unit_voice.h"
#include "bench/sentences.h"
#include "velmora2.h"

namespace {

using velmora2::bench::HeapCounts;

struct Case {
  std::string name;
  std::string text;  // Shift-JIS
  int speed;
  bool longUnits;  // the caller voice whose units last 65535 samples
  bool byDefault;
};

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::vector<Case> Cases() {
  using velmora2::bench::ToSjis;
  const std::vector<velmora2::bench::Sentence> sentences = velmora2::bench::LoadSentences();
  const std::string sample = velmora2::bench::FindSentence(sentences, "sample").sjis;
  // 227 x 9 = 2043 symbols: the longest text, each group one mora and
  // eight full stops (32000 samples of pause, 64000 at speed 50).
  const std::string pauses = Repeat(ToSjis("ア。。。。。。。。"), 227);
  // Five morae a group: 20 groups, and 340 for the longest such text.
  const std::string groups = ToSjis("アカサタナ、");
  return {
      {"sample", sample, 100, false, true},
      {"longest-pauses", pauses, 50, false, true},
      {"long-units-sample", sample, 50, true, true},
      {"long-units-20-groups", Repeat(groups, 20), 50, true, true},
      {"long-units-max", Repeat(groups, 340), 50, true, false},
  };
}

void Run(const Case& c, const std::vector<std::uint8_t>& longVoice) {
  velmora2::bench::ResetHeapCounts();
  const std::clock_t cpuStart = std::clock();
  const auto wallStart = std::chrono::steady_clock::now();
  int size = 0;
  unsigned char* wav = Velmora2_Synthe(c.text.c_str(), c.speed, &size, c.longUnits ? longVoice.data() : nullptr);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  const HeapCounts counts = velmora2::bench::CurrentHeapCounts();
  if (wav == nullptr) {
    std::printf("%-22s status %d, %zu requests, %zu bytes requested\n", c.name.c_str(), size, counts.requests,
                counts.bytesRequested);
    return;
  }
  std::printf("%-22s %11d %9zu %15zu %13zu %9.3f %9.3f\n", c.name.c_str(), size, counts.requests,
              counts.bytesRequested, counts.peakLiveBytes, cpu, wall);
  Velmora2_FreeWave(wav);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Case> cases = Cases();
  const std::vector<std::uint8_t> longVoice = velmora2::bench::LongUnitVoice(65535);
  std::printf("%-22s %11s %9s %15s %13s %9s %9s\n", "case", "image B", "requests", "requested B", "peak B",
              "cpu s", "wall s");
  for (const Case& c : cases) {
    bool chosen = argc == 1 && c.byDefault;
    for (int i = 1; i < argc; ++i) chosen = chosen || c.name == argv[i];
    if (chosen) Run(c, longVoice);
  }
  return 0;
}

// velmora2-bench: whole calls of the public interface, as Google Benchmark
// figures, for every sentence of bench/sentences.tsv and every library
// given.
//
//   velmora2-bench [--library=[LABEL=]PATH]... [--voice=FILE] [benchmark flags]
//
// Without --library it times the library of its own build. Each benchmark
// reports "rtf", the seconds of speech made per second of processor time
// (the real-time factor; 13500 means 13500 times faster than real time),
// and "samples_per_s". BM_Threads runs the sample sentence on 1 to 8
// threads at once: its rates are totals over the threads, measured in wall
// time, so linear scaling shows as a rate n times that of one thread.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/library.h"
#include "bench/sentences.h"

namespace {

using velmora2::bench::Library;
using velmora2::bench::Sentence;

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::exit(2);
  }
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Times calls of one text; the counters are per thread and summed by the
// framework.
void Calls(benchmark::State& state, const Library& library, const std::string& text, const unsigned char* voice) {
  double samples = 0;
  for (auto _ : state) {
    int size = 0;
    unsigned char* wav = library.synthe(text.c_str(), 100, &size, voice);
    if (wav == nullptr) {
      state.SkipWithError(("status " + std::to_string(size)).c_str());
      break;
    }
    samples += (size - 44) / 2;
    benchmark::DoNotOptimize(wav[size - 1]);
    library.freeWave(wav);
  }
  state.counters["samples_per_s"] = benchmark::Counter(samples, benchmark::Counter::kIsRate);
  state.counters["rtf"] = benchmark::Counter(samples / 8000.0, benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> choices;
  std::string voicePath;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--library=", 10) == 0) {
      choices.push_back(argv[i] + 10);
    } else if (std::strncmp(argv[i], "--voice=", 8) == 0) {
      voicePath = argv[i] + 8;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (choices.empty()) choices.push_back("current=" + velmora2::bench::OwnLibraryPath());
  // Everything registered below refers to these, which live until main ends.
  static std::vector<Library> libraries;
  for (const std::string& choice : choices) libraries.push_back(velmora2::bench::LoadLibrary(choice));
  static const std::vector<Sentence> sentences = velmora2::bench::LoadSentences();
  static std::vector<unsigned char> voice;
  if (!voicePath.empty()) voice = ReadFile(voicePath);
  const unsigned char* voiceData = voice.empty() ? nullptr : voice.data();

  for (const Library& library : libraries) {
    for (const Sentence& sentence : sentences) {
      benchmark::RegisterBenchmark(("BM_Call/" + library.label + "/" + sentence.name).c_str(), Calls, library,
                                   sentence.sjis, voiceData);
    }
  }
  const std::string sample = velmora2::bench::FindSentence(sentences, "sample").sjis;
  for (const Library& library : libraries) {
    benchmark::RegisterBenchmark(("BM_Threads/" + library.label + "/sample").c_str(), Calls, library, sample,
                                 voiceData)
        ->ThreadRange(1, 8)
        ->UseRealTime();
  }

  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

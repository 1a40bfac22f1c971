// velmora2-calls: makes CALLS calls of one sentence of bench/sentences.tsv
// and prints the samples made, for a profiler to count what the calls cost
// (bench/instructions-per-sample runs it under callgrind). With --threads=N
// each of N threads makes CALLS calls at once (bench/compare times that).
//
//   velmora2-calls [--library=PATH] [--voice=FILE] [--speed=N] [--threads=N] SENTENCE CALLS
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bench/library.h"
#include "bench/sentences.h"

int main(int argc, char** argv) {
  std::string libraryPath = velmora2::bench::OwnLibraryPath();
  std::string voicePath;
  int speed = 100;
  int threads = 1;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--library=", 10) == 0) {
      libraryPath = argv[i] + 10;
    } else if (std::strncmp(argv[i], "--voice=", 8) == 0) {
      voicePath = argv[i] + 8;
    } else if (std::strncmp(argv[i], "--speed=", 8) == 0) {
      speed = std::atoi(argv[i] + 8);
    } else if (std::strncmp(argv[i], "--threads=", 10) == 0) {
      threads = std::atoi(argv[i] + 10);
    } else {
      positional.push_back(argv[i]);
    }
  }
  if (positional.size() != 2 || threads < 1) {
    std::fprintf(stderr,
                 "usage: velmora2-calls [--library=PATH] [--voice=FILE] [--speed=N] [--threads=N] SENTENCE CALLS\n");
    return 2;
  }
  const velmora2::bench::Library library = velmora2::bench::LoadLibrary(libraryPath);
  const std::vector<velmora2::bench::Sentence> sentences = velmora2::bench::LoadSentences();
  const std::string text = velmora2::bench::FindSentence(sentences, positional[0]).sjis;
  const long calls = std::atol(positional[1].c_str());
  std::vector<unsigned char> voice;
  if (!voicePath.empty()) {
    std::ifstream in(voicePath, std::ios::binary);
    voice.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (voice.empty()) {
      std::fprintf(stderr, "cannot read %s\n", voicePath.c_str());
      return 2;
    }
  }
  const unsigned char* voiceData = voice.empty() ? nullptr : voice.data();
  // Each thread's samples, or -1 after a failed call (its status printed).
  std::vector<long long> made(static_cast<std::size_t>(threads), 0);
  const auto makeCalls = [&](long long& samples) {
    for (long i = 0; i < calls; ++i) {
      int size = 0;
      unsigned char* wav = library.synthe(text.c_str(), speed, &size, voiceData);
      if (wav == nullptr) {
        std::fprintf(stderr, "status %d\n", size);
        samples = -1;
        return;
      }
      samples += (size - 44) / 2;
      library.freeWave(wav);
    }
  };
  std::vector<std::thread> workers;
  for (int t = 1; t < threads; ++t) workers.emplace_back(makeCalls, std::ref(made[static_cast<std::size_t>(t)]));
  makeCalls(made[0]);
  for (std::thread& worker : workers) worker.join();
  long long samples = 0;
  for (long long m : made) {
    if (m < 0) return 1;
    samples += m;
  }
  std::printf("samples %lld\n", samples);
  return 0;
}

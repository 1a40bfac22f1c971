// The pinned pipeline sentences as a plain program, so that a library built
// for another byte order can be run on them under an emulator and its
// results compared with the native ones line by line.
//
//   velmora2-pipeline-checksums texts FILE
//       writes the sentences' Shift-JIS texts to FILE, one a line (made
//       natively: the emulated system may have no converter to Shift-JIS)
//   velmora2-pipeline-checksums run FILE [VOICE-IMAGE...]
//       speaks every text of FILE at its pinned speed with the built-in
//       voice and with each voice image file given, and prints one line per
//       call: the image's size and checksum, or the status
//
// Exits 1 when an image of the built-in voice is not the pinned one, 2 on a
// usage or file error.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/api/pipeline_cases.h"
#include "tests/support/cp932.h"
#include "velmora2.h"

namespace {

using velmora2::testing::kPipelineCases;

constexpr std::size_t kCaseCount = sizeof kPipelineCases / sizeof kPipelineCases[0];

int WriteTexts(const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::perror(path);
    return 2;
  }
  for (const auto& c : kPipelineCases) {
    std::string sjis;
    if (!velmora2::testing::Utf8ToCp932(c.text, sjis)) {
      std::fprintf(stderr, "cannot convert \"%s\" to Shift-JIS\n", c.text);
      std::fclose(file);
      return 2;
    }
    // A Shift-JIS text holds no line feed: neither byte of a double-byte
    // character can be 0x0A.
    std::fprintf(file, "%s\n", sjis.c_str());
  }
  return std::fclose(file) == 0 ? 0 : 2;
}

bool ReadLines(const char* path, std::vector<std::string>& lines) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::string line;
  while (std::getline(file, line)) lines.push_back(line);
  return true;
}

bool ReadBytes(const char* path, std::vector<std::uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

int Run(const char* textPath, int voiceCount, char** voicePaths) {
  std::vector<std::string> texts;
  if (!ReadLines(textPath, texts) || texts.size() != kCaseCount) {
    std::fprintf(stderr, "%s: cannot read the %zu texts\n", textPath, kCaseCount);
    return 2;
  }
  std::vector<std::vector<std::uint8_t>> voices(static_cast<std::size_t>(voiceCount));
  for (int v = 0; v < voiceCount; ++v) {
    if (!ReadBytes(voicePaths[v], voices[static_cast<std::size_t>(v)])) {
      std::fprintf(stderr, "%s: cannot read\n", voicePaths[v]);
      return 2;
    }
  }
  int result = 0;
  for (std::size_t i = 0; i < kCaseCount; ++i) {
    for (int v = -1; v < voiceCount; ++v) {
      const unsigned char* voice = v < 0 ? nullptr : voices[static_cast<std::size_t>(v)].data();
      int size = 0;
      unsigned char* wav = Velmora2_Synthe(texts[i].c_str(), kPipelineCases[i].speed, &size, voice);
      const char* voiceName = v < 0 ? "built-in" : voicePaths[v];
      if (wav == nullptr) {
        std::printf("case %zu speed %d voice %s: status %d\n", i, kPipelineCases[i].speed, voiceName, size);
        if (v < 0) result = 1;
        continue;
      }
      const std::uint64_t checksum = velmora2::testing::Fnv1a(wav, static_cast<std::size_t>(size));
      Velmora2_FreeWave(wav);
      std::printf("case %zu speed %d voice %s: size %d checksum %016" PRIx64 "\n", i, kPipelineCases[i].speed,
                  voiceName, size, checksum);
      if (v < 0 && (size != kPipelineCases[i].size || checksum != kPipelineCases[i].checksum)) {
        std::printf("case %zu: not the pinned image (size %d checksum %016" PRIx64 ")\n", i,
                    kPipelineCases[i].size, kPipelineCases[i].checksum);
        result = 1;
      }
    }
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 3 ? argv[1] : "";
  if (mode == "texts" && argc == 3) return WriteTexts(argv[2]);
  if (mode == "run") return Run(argv[2], argc - 3, argv + 3);
  std::fprintf(stderr, "usage: %s texts FILE | run FILE [VOICE-IMAGE...]\n", argv[0]);
  return 2;
}

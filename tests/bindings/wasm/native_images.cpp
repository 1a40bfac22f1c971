// Writes what the native library makes of every line of a sentence table
// (speed, voice, text, tab-separated; "-" for the built-in voice, otherwise
// a voice name in the voice folder): OUT/N.wav, or OUT/N.status holding the
// status code. identity_test.mjs compares the WebAssembly module's output
// with these files.
//
//   native_images TABLE VOICE_FOLDER OUT
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/sjis.h"
#include "tools/common/voice_file.h"
#include "velmora2.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: native_images TABLE VOICE_FOLDER OUT\n");
    return 2;
  }
  std::ifstream table(argv[1]);
  std::string line;
  int number = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string speed, voiceName, text;
    std::getline(fields, speed, '\t');
    std::getline(fields, voiceName, '\t');
    std::getline(fields, text);
    std::vector<std::uint8_t> voice;
    if (voiceName != "-") {
      std::vector<std::uint8_t> file;
      std::string error;
      if (!velmora2::tools::ReadVoiceFile(std::string(argv[2]) + "/" + voiceName + ".voice", file, error)) {
        std::fprintf(stderr, "native_images: %s\n", error.c_str());
        return 1;
      }
      voice = velmora2::tools::PaddedForLoader(file);
    }
    const std::string sjis = velmora2::testing::Sjis(text);
    int size = 0;
    unsigned char* wav = Velmora2_Synthe(sjis.c_str(), std::stoi(speed), &size, voice.empty() ? nullptr : voice.data());
    const std::string base = std::string(argv[3]) + "/" + std::to_string(number++);
    if (wav == nullptr) {
      std::ofstream(base + ".status") << size;
    } else {
      std::ofstream(base + ".wav", std::ios::binary).write(reinterpret_cast<const char*>(wav), size);
      Velmora2_FreeWave(wav);
    }
  }
  return 0;
}

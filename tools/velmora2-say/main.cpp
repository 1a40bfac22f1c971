// velmora2-say: speaks one phonetic string into a WAV file.
//
//   velmora2-say [-s SPEED] [-v VOICE] [-o FILE] TEXT
//
// TEXT is the phonetic string in UTF-8; it is converted to Shift-JIS and
// handed to the library. VOICE is "default" (the built-in voice, also used
// without -v), the name of a voice in the voice folder (for example
// "large") or the path of a voice image file. The image goes to FILE
// (default "velmora2.wav"). On failure the status code and its meaning are
// printed and the exit status is 1.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/common/status_text.h"
#include "tools/common/voice_file.h"
#include "tools/velmora2-say/voice_choice.h"
#include "velmora2.h"

namespace {

void PrintUsage() {
  std::fprintf(stderr,
               "usage: velmora2-say [-s SPEED] [-v VOICE] [-o FILE] TEXT\n"
               "VOICE: default (built in), a name in %s, or a voice file path\n",
               VELMORA2_VOICE_FOLDER);
}

// Loads the voice that -v names into voice; leaves it empty for the built-in
// voice. False with a message printed when there is no such voice file.
bool LoadVoiceArgument(const char* argument, std::vector<std::uint8_t>& voice) {
  if (argument == nullptr) return true;
  const velmora2::tools::VoiceChoice choice = velmora2::tools::ChooseVoice(argument, VELMORA2_VOICE_FOLDER);
  if (!choice.error.empty()) {
    std::fprintf(stderr, "velmora2-say: %s\n", choice.error.c_str());
    return false;
  }
  if (choice.builtIn) return true;
  std::vector<std::uint8_t> file;
  std::string error;
  if (!velmora2::tools::ReadWholeFile(choice.path, file, error)) {
    std::fprintf(stderr, "velmora2-say: %s\n", error.c_str());
    return false;
  }
  voice = velmora2::tools::PaddedForLoader(file);
  return true;
}

// Converts UTF-8 to Shift-JIS (the Windows code page 932 variant, which maps
// the full-width marks the way Japanese hosts type them).
bool ToShiftJis(const std::string& utf8, std::string& sjis) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = utf8;
  std::string out(in.size() * 2 + 4, '\0');
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1)) return false;
  out.resize(out.size() - outLeft);
  sjis = out;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int speed = 100;
  const char* output = "velmora2.wav";
  const char* text = nullptr;
  const char* voiceArgument = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-s" && i + 1 < argc) {
      char* end = nullptr;
      speed = static_cast<int>(std::strtol(argv[++i], &end, 10));
      if (end == argv[i] || *end != '\0') {
        std::fprintf(stderr, "velmora2-say: bad speed \"%s\"\n", argv[i]);
        return 2;
      }
    } else if (arg == "-v" && i + 1 < argc) {
      voiceArgument = argv[++i];
    } else if (arg == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      PrintUsage();
      return 0;
    } else if (text == nullptr && (arg.empty() || arg[0] != '-')) {
      text = argv[i];
    } else {
      PrintUsage();
      return 2;
    }
  }
  if (text == nullptr) {
    PrintUsage();
    return 2;
  }

  std::string sjis;
  if (!ToShiftJis(text, sjis)) {
    std::fprintf(stderr, "velmora2-say: the text cannot be converted to Shift-JIS\n");
    return 2;
  }

  std::vector<std::uint8_t> voice;
  if (!LoadVoiceArgument(voiceArgument, voice)) return 2;

  int size = 0;
  unsigned char* wav = Velmora2_Synthe(sjis.c_str(), speed, &size, voice.empty() ? nullptr : voice.data());
  if (wav == nullptr) {
    std::fprintf(stderr, "velmora2-say: status %d: %s\n", size, velmora2::tools::StatusText(size));
    return 1;
  }
  std::FILE* file = std::fopen(output, "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "velmora2-say: cannot open %s: %s\n", output, std::strerror(errno));
    Velmora2_FreeWave(wav);
    return 2;
  }
  const bool written = std::fwrite(wav, 1, static_cast<std::size_t>(size), file) == static_cast<std::size_t>(size);
  const bool closed = std::fclose(file) == 0;
  Velmora2_FreeWave(wav);
  if (!written || !closed) {
    std::fprintf(stderr, "velmora2-say: cannot write %s\n", output);
    return 2;
  }
  std::printf("%s: %d bytes, %d samples\n", output, size, (size - 44) / 2);
  return 0;
}

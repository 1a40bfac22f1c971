// velmora2-voice: inspects voice images and converts them to and from their
// text form.
//
//   velmora2-voice info IMAGE
//   velmora2-voice unpack IMAGE DIR
//   velmora2-voice pack DIR IMAGE
//
// `info` loads IMAGE with the library's loader and prints a summary, or the
// status in words when it does not load. `unpack` writes the JSON text form
// of an image that loads into DIR; `pack` builds an image from it. Exit
// status: 0 done, 1 the image or the text form is not valid, 2 usage or
// file errors.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/command_line.h"
#include "tools/common/output_file.h"
#include "tools/common/printable.h"
#include "tools/common/voice_file.h"
#include "tools/velmora2-voice/loaded_voice.h"
#include "tools/velmora2-voice/pack.h"
#include "tools/velmora2-voice/unpack.h"
#include "tools/velmora2-voice/voice_info.h"
#include "tools/velmora2-voice/voice_text.h"

namespace {

using velmora2::tools::LoadedVoice;
using velmora2::tools::ReadVoiceFile;
using velmora2::tools::VoiceText;

constexpr int kInvalid = 1;
constexpr int kUsage = 2;

void PrintUsage() {
  std::fprintf(stderr,
               "usage: velmora2-voice info IMAGE\n"
               "       velmora2-voice unpack IMAGE DIR\n"
               "       velmora2-voice pack DIR IMAGE\n");
}

// "velmora2-voice: " and the message, its control characters written out.
void Complain(const std::string& message) {
  std::fprintf(stderr, "velmora2-voice: %s\n", velmora2::tools::Printable(message).c_str());
}

// Reads and loads IMAGE; prints why when it cannot be used.
int LoadImageFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::string error;
  if (!ReadVoiceFile(path, bytes, error)) {
    Complain(error);
    return kUsage;
  }
  return 0;
}

int Info(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (const int status = LoadImageFile(path, bytes)) return status;
  const LoadedVoice voice(bytes);
  if (!voice.Ok()) {
    Complain(path + " does not load: " + voice.Problem());
    return kInvalid;
  }
  std::fputs(velmora2::tools::DescribeVoice(voice).c_str(), stdout);
  if (voice.FileSize() > voice.ImageSize()) {
    std::printf("the file holds %lu bytes after the image\n",
                static_cast<unsigned long>(voice.FileSize() - voice.ImageSize()));
  }
  return 0;
}

int Unpack(const std::string& path, const std::string& directory) {
  std::vector<std::uint8_t> bytes;
  if (const int status = LoadImageFile(path, bytes)) return status;
  const LoadedVoice voice(bytes);
  if (!voice.Ok()) {
    Complain(path + " does not load, so it is not unpacked: " + voice.Problem());
    return kInvalid;
  }
  if (voice.FileSize() > voice.ImageSize()) {
    Complain("note: the " + std::to_string(voice.FileSize() - voice.ImageSize()) +
             " bytes after the image's end are left out");
  }
  VoiceText text;
  velmora2::tools::UnpackVoice(voice, text);
  std::string error;
  if (!velmora2::tools::WriteVoiceText(directory, text, error)) {
    Complain(error);
    return kUsage;
  }
  return 0;
}

int Pack(const std::string& directory, const std::string& path) {
  VoiceText text;
  std::string error;
  if (!velmora2::tools::ReadVoiceText(directory, text, error)) {
    Complain(error);
    return kInvalid;
  }
  std::vector<std::uint8_t> image;
  if (!velmora2::tools::PackVoice(text, image, error)) {
    Complain(error);
    return kInvalid;
  }
  if (!velmora2::tools::WriteFileWhole(path, image.data(), image.size(), error)) {
    Complain(error);
    return kUsage;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = velmora2::tools::Utf8Arguments(argc, argv);
  if (args.size() == 2 && args[0] == "info") return Info(args[1]);
  if (args.size() == 3 && args[0] == "unpack") return Unpack(args[1], args[2]);
  if (args.size() == 3 && args[0] == "pack") return Pack(args[1], args[2]);
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    PrintUsage();
    return 0;
  }
  PrintUsage();
  return kUsage;
}

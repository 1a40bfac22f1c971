// The voices a server offers, read once at start-up.
#include "tools/velmora2-server/voice_library.h"

#include "tools/common/status_text.h"
#include "tools/common/voice_choice.h"
#include "tools/common/voice_file.h"
#include "velmora2.h"

namespace velmora2 {
namespace server {
namespace {

const char kBuiltInName[] = "default";

}  // namespace

void VoiceLibrary::Load(const std::vector<std::string>& folders, std::vector<std::string>& warnings) {
  images_.clear();
  for (const tools::NamedVoice& voice : tools::ListVoices(folders)) {
    std::vector<std::uint8_t> file;
    std::string error;
    if (!tools::ReadVoiceFile(voice.path, file, error)) {
      warnings.push_back(voice.path + ": " + error);
      continue;
    }
    std::vector<std::uint8_t> image = tools::PaddedForLoader(file);
    // One short call checks the image as the library loads it ("ア").
    int size = 0;
    unsigned char* wav = Velmora2_Synthe("\x83\x41", 100, &size, image.data());
    if (wav == nullptr) {
      warnings.push_back(voice.path + ": status " + std::to_string(size) + ": " + tools::StatusText(size));
      continue;
    }
    Velmora2_FreeWave(wav);
    images_[voice.name] = std::move(image);
  }
}

VoiceLibrary::Lookup VoiceLibrary::Find(const std::string& name, const unsigned char*& image,
                                        std::size_t& size) const {
  image = nullptr;
  size = 0;
  if (name.empty()) return Lookup::kFound;
  // With no folders to look in, a name can only be the built-in voice, a
  // path, or unknown.
  const tools::VoiceChoice choice = tools::ChooseVoice(name, {});
  if (choice.builtIn) return Lookup::kFound;
  if (choice.byPath) return Lookup::kPath;
  const auto found = images_.find(name);
  if (found == images_.end()) return Lookup::kUnknown;
  image = found->second.data();
  size = found->second.size();
  return Lookup::kFound;
}

std::vector<std::string> VoiceLibrary::Names() const {
  std::vector<std::string> names{kBuiltInName};
  for (const auto& entry : images_) names.push_back(entry.first);
  return names;
}

}  // namespace server
}  // namespace velmora2

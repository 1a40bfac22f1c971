#include "tools/velmora2-server/voice_library.h"

#include <dirent.h>

#include "tools/common/status_text.h"
#include "tools/common/voice_file.h"
#include "tools/velmora2-say/voice_choice.h"
#include "velmora2.h"

namespace velmora2 {
namespace server {
namespace {

const char kBuiltInName[] = "default";
const char kSuffix[] = ".voice";

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  const std::string suffix = kSuffix;
  while (const dirent* entry = readdir(dir)) {
    const std::string file = entry->d_name;
    if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0) {
      names.push_back(file.substr(0, file.size() - suffix.size()));
    }
  }
  closedir(dir);
  return names;
}

// A voice name as velmora2-say's -v takes it, but only a name: anything that
// -v would read as a path is refused.
bool IsVoiceName(const std::string& name, const std::string& folder, std::string& path) {
  const tools::VoiceChoice choice = tools::ChooseVoice(name, folder);
  if (!choice.error.empty() || choice.builtIn) return false;
  if (choice.path != folder + "/" + name + kSuffix) return false;
  path = choice.path;
  return true;
}

}  // namespace

void VoiceLibrary::Load(const std::string& folder, std::vector<std::string>& warnings) {
  images_.clear();
  for (const std::string& name : FolderNames(folder)) {
    std::string path;
    if (name == kBuiltInName || !IsVoiceName(name, folder, path)) continue;
    std::vector<std::uint8_t> file;
    std::string error;
    if (!tools::ReadWholeFile(path, file, error)) {
      warnings.push_back(error);
      continue;
    }
    std::vector<std::uint8_t> image = tools::PaddedForLoader(file);
    // One short call checks the image as the library loads it.
    int size = 0;
    unsigned char* wav = Velmora2_Synthe("\x83\x41", 100, &size, image.data());
    if (wav == nullptr) {
      warnings.push_back(path + ": status " + std::to_string(size) + ": " + tools::StatusText(size));
      continue;
    }
    Velmora2_FreeWave(wav);
    images_[name] = std::move(image);
  }
}

VoiceLibrary::Lookup VoiceLibrary::Find(const std::string& name, const unsigned char*& image) const {
  image = nullptr;
  if (name.empty() || name == kBuiltInName) return Lookup::kFound;
  std::string path;
  if (!IsVoiceName(name, "", path)) return Lookup::kNotAName;
  const auto found = images_.find(name);
  if (found == images_.end()) return Lookup::kUnknown;
  image = found->second.data();
  return Lookup::kFound;
}

std::vector<std::string> VoiceLibrary::Names() const {
  std::vector<std::string> names{kBuiltInName};
  for (const auto& entry : images_) names.push_back(entry.first);
  return names;
}

}  // namespace server
}  // namespace velmora2

// The module's voices.
#include "tools/sd_velmora2/voice_shelf.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tools/common/voice_choice.h"
#include "tools/common/voice_file.h"

namespace velmora2 {
namespace sd_module {
namespace {

namespace fs = std::filesystem;

// Offers the voices found in a list of folders, with the built-in one in front, and keeps each
// voice image in memory after its first use. ModuleVoiceFolders chooses the folders that a
// VoiceShelf is then made with. Names looks through them at every call, while Find goes to them
// only for a name it has not loaded yet.
constexpr const char* kBuiltInVoice = "default";

bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

}  // namespace

std::vector<std::string> VoiceShelf::Names() const {
  std::vector<std::string> names{kBuiltInVoice};
  for (const tools::NamedVoice& voice : tools::ListVoices(folders_)) names.push_back(voice.name);
  return names;
}

// A null result has two meanings, told apart by `error`: it is written only when the name could
// not be used.
const std::vector<std::uint8_t>* VoiceShelf::Find(const std::string& name, std::string& error) {
  if (name.empty() || name == kBuiltInVoice) return nullptr;
  const auto kept = loaded_.find(name);
  if (kept != loaded_.end()) return &kept->second;
  // Only names, never paths: a client may not make the module read files.
  const tools::VoiceChoice choice = tools::ChooseVoice(name, folders_);
  if (choice.byPath || choice.builtIn) {
    error = "\"" + name + "\" is not a voice name";
    return nullptr;
  }
  if (!choice.error.empty()) {
    error = choice.error;
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  if (!tools::ReadVoiceFile(choice.path, bytes, error)) return nullptr;
  // Map entries do not move when others are added and none is erased here, so the pointer stays
  // good as long as the shelf lives. A failed read stores nothing, so the next request tries the
  // file again.
  return &(loaded_[name] = tools::PaddedForLoader(bytes));
}

std::vector<std::string> ModuleVoiceFolders(const std::string& configured, const std::string& installed,
                                            const std::string& built) {
  std::vector<std::string> candidates;
  if (const char* variable = std::getenv("VELMORA2_VOICES")) candidates.push_back(variable);
  if (!configured.empty()) {
    candidates.push_back(configured);
  } else {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    // With the program in /a/bin and `installed` "../share/v", this gives /a/share/v.
    const std::string beside = error ? std::string() : (program.parent_path() / installed).lexically_normal().string();
    candidates.push_back(IsFolder(beside) ? beside : built);
  }
  std::vector<std::string> folders;
  for (const std::string& folder : candidates) {
    // The first of two equal paths keeps its place; they are compared as text.
    if (IsFolder(folder) && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  return folders;
}

}  // namespace sd_module
}  // namespace velmora2

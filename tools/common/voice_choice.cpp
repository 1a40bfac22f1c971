// What a voice argument names, and where named voices are found.
#include "tools/common/voice_choice.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace velmora2 {
namespace tools {
namespace {

namespace fs = std::filesystem;

// The dot belongs to it: it is appended to names as it stands and cut off whole in ListVoices.
constexpr const char* kVoiceExtension = ".voice";

// Where the voices are installed, relative to the folder of the installed
// programs (from the install directories the build was configured with).
#ifndef VELMORA2_INSTALLED_VOICES
#define VELMORA2_INSTALLED_VOICES "../share/velmora2/voices"
#endif
constexpr const char* kInstalledVoices = VELMORA2_INSTALLED_VOICES;

// The size test must come first, since the unsigned subtraction would wrap for a text shorter than
// the tail.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Explicit ASCII ranges keep the answer independent of the locale and refuse the bytes of
// multi-byte UTF-8 characters. Without dots and slashes a name such as ".." cannot get through.
bool IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '-' && c != '_') return false;
  }
  return true;
}

bool IsPath(const std::string& argument) {
#ifdef _WIN32
  if (argument.find('\\') != std::string::npos) return true;
#endif
  return argument.find('/') != std::string::npos || EndsWith(argument, kVoiceExtension);
}

// The error_code overload returns false for a missing or unreadable folder, where the other one
// would throw.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(fs::u8path(path), error);
}

// The running program's own path, or empty when the system does not say.
std::string ProgramPath() {
#ifdef _WIN32
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A length equal to the buffer size means that the path was cut off, so it is treated as
  // unknown.
  if (length == 0 || length == MAX_PATH) return std::string();
  return fs::path(std::wstring(path, length)).u8string();
#else
  std::error_code error;
  // Where there is no /proc/self/exe the read fails and the path comes back empty; VoiceFolders
  // then leaves out the installed folder.
  const fs::path path = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
#endif
}

}  // namespace

// The order of the tests matters: "default" wins over any file, and "amy.voice" is a path even
// without a slash. A path is passed on without a check that it exists, while a name must match a
// regular file. For "amy" and the folders "/a" and "/b", "/a/amy.voice" is tried before
// "/b/amy.voice".
VoiceChoice ChooseVoice(const std::string& argument, const std::vector<std::string>& folders) {
  VoiceChoice choice;
  if (argument == "default") {
    choice.builtIn = true;
  } else if (IsPath(argument)) {
    choice.byPath = true;
    choice.path = argument;
  } else if (IsPlainName(argument)) {
    std::string looked;
    for (const std::string& folder : folders) {
      const std::string path = folder + "/" + argument + kVoiceExtension;
      std::error_code error;
      if (fs::is_regular_file(fs::u8path(path), error)) {
        choice.path = path;
        return choice;
      }
      looked += (looked.empty() ? "" : ", ") + folder;
    }
    choice.error = "no voice named \"" + argument + "\" (looked in " + (looked.empty() ? "no folder" : looked) +
                   "; --list-voices lists them)";
  } else {
    choice.error = "\"" + argument + "\" is neither a voice name (letters, digits, - and _) nor a path";
  }
  return choice;
}

// Candidates are pushed in order of precedence, and the final loop keeps that order while dropping
// missing folders and repeats. ChooseVoice and ListVoices both let the first folder win, so moving
// a push changes which voice a name means.
std::vector<std::string> VoiceFolders(const std::string& builtFolder) {
  std::vector<std::string> candidates;
  if (const char* variable = std::getenv("VELMORA2_VOICES")) {
    if (*variable != '\0') candidates.push_back(variable);
  }
  const std::string program = ProgramPath();
  bool installed = false;
  if (!program.empty()) {
    const fs::path beside = fs::u8path(program).parent_path() / fs::u8path(kInstalledVoices);
    // Normalizing removes the ".." steps: a program in /usr/bin with the default setting gives
    // /usr/share/velmora2/voices. This is also the spelling that the duplicate test below
    // compares.
    const std::string folder = beside.lexically_normal().u8string();
    installed = IsFolder(folder);
    candidates.push_back(folder);
  }
  // An installed program never looks into the tree it was built from.
  if (!installed) candidates.push_back(builtFolder);
  std::vector<std::string> folders;
  for (const std::string& folder : candidates) {
    if (IsFolder(folder) && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  return folders;
}

// The map gives both promised properties: its keys come out sorted, and the count test keeps the
// path from the earliest folder.
std::vector<NamedVoice> ListVoices(const std::vector<std::string>& folders) {
  std::map<std::string, std::string> found;
  for (const std::string& folder : folders) {
    std::error_code error;
    // A folder that cannot be opened sets `error` and is passed over; a failure while stepping
    // ends that folder only, and the names already found stay.
    for (fs::directory_iterator entry(fs::u8path(folder), error), end; !error && entry != end;
         entry.increment(error)) {
      const std::string file = entry->path().filename().u8string();
      if (!EndsWith(file, kVoiceExtension)) continue;
      // "amy.voice" has 9 characters and the extension 6, which leaves "amy". A file called just
      // ".voice" leaves an empty name, which IsPlainName refuses.
      const std::string name = file.substr(0, file.size() - std::string(kVoiceExtension).size());
      // "default" always means the built-in voice, whatever a folder holds.
      if (IsPlainName(name) && name != "default" && found.count(name) == 0) found[name] = entry->path().u8string();
    }
  }
  std::vector<NamedVoice> voices;
  for (const auto& [name, path] : found) voices.push_back({name, path});
  return voices;
}

}  // namespace tools
}  // namespace velmora2

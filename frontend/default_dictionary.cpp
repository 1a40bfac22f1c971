// Where the converter finds its dictionary when the caller names none.
#include "frontend/default_dictionary.h"

#include <dlfcn.h>

#include <string>

#include "frontend/dictionary.h"

namespace velmora2 {
namespace frontend {
namespace {

// The folder of the installation that holds this code: the folder of the
// file this function was loaded from, and the way from the library folder
// to the dictionary folder of an installation.
std::string BesideTheLibrary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&DefaultDictionaryFolder), &info) == 0 || info.dli_fname == nullptr) {
    return std::string();
  }
  const std::string file = info.dli_fname;
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return std::string();
  return file.substr(0, slash + 1) + VELMORA2_FRONTEND_DICTIONARY_FROM_LIBRARY;
}

std::string Choose() {
  const std::string candidates[] = {BesideTheLibrary(), VELMORA2_FRONTEND_INSTALLED_DICTIONARY};
  for (const std::string& folder : candidates) {
    if (HoldsDictionary(folder)) return folder;
  }
  return VELMORA2_FRONTEND_BUILD_DICTIONARY;
}

}  // namespace

const char* DefaultDictionaryFolder() {
  static const std::string folder = Choose();
  return folder.c_str();
}

}  // namespace frontend
}  // namespace velmora2

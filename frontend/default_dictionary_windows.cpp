// The default dictionary folder on Windows, where the front end is linked
// into the programs and its dictionary folder lies beside them.
#include <windows.h>

#include <string>

#include "frontend/default_dictionary.h"

namespace velmora2 {
namespace frontend {
namespace {

// The folder of the module (program or DLL) that holds this code, in UTF-8
// with "/" between names, as MeCab takes file names on Windows; empty when
// Windows cannot say.
std::string ModuleFolder() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&DefaultDictionaryFolder), &module)) {
    return std::string();
  }
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string file(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), &file[0], size, nullptr, nullptr);
  for (char& c : file) {
    if (c == '\\') c = '/';
  }
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// The folder beside the module, in the build tree as in an installation;
// the build tree's (the same folder, by its Linux path) when Windows cannot
// say where the module lies.
std::string Choose() {
  const std::string folder = ModuleFolder();
  return folder.empty() ? std::string(VELMORA2_FRONTEND_BUILD_DICTIONARY)
                        : folder + VELMORA2_FRONTEND_DICTIONARY_FROM_LIBRARY;
}

}  // namespace

const char* DefaultDictionaryFolder() {
  static const std::string folder = Choose();
  return folder.c_str();
}

}  // namespace frontend
}  // namespace velmora2

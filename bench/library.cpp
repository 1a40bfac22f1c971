// A build of libvelmora2 loaded by path, to time several builds in one run.
#include "bench/library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace velmora2 {
namespace bench {

std::string OwnLibraryPath() { return VELMORA2_BENCH_LIBRARY; }

Library LoadLibrary(const std::string& choice) {
  Library library;
  std::string path = choice;
  const std::size_t equals = choice.find('=');
  if (equals != std::string::npos) {
    library.label = choice.substr(0, equals);
    path = choice.substr(equals + 1);
  } else {
    const std::size_t slash = path.rfind('/');
    // Finds the slash before the folder name: "build/release/x.so" gives "release". For
    // "release/x.so" it is npos, and npos + 1 wraps to 0, so the label starts at the path's
    // beginning. A bare file name gets "library".
    const std::size_t folder = slash == std::string::npos || slash == 0 ? std::string::npos : path.rfind('/', slash - 1);
    library.label = slash == std::string::npos ? "library" : path.substr(folder + 1, slash - folder - 1);
  }
  // RTLD_LOCAL keeps two builds of the same library apart.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), dlerror());
    std::exit(2);
  }
  // The handle is not closed, so both pointers stay usable for the rest of the process.
  library.synthe = reinterpret_cast<Library::Synthe>(dlsym(handle, "Velmora2_Synthe"));
  library.freeWave = reinterpret_cast<Library::FreeWave>(dlsym(handle, "Velmora2_FreeWave"));
  if (library.synthe == nullptr || library.freeWave == nullptr) {
    std::fprintf(stderr, "%s does not export Velmora2_Synthe and Velmora2_FreeWave\n", path.c_str());
    std::exit(2);
  }
  return library;
}

}  // namespace bench
}  // namespace velmora2

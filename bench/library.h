// A build of libvelmora2 loaded by path, so that one bench run can time
// several builds side by side (for example the current tree and the commit
// before a change).
#ifndef VELMORA2_BENCH_LIBRARY_H
#define VELMORA2_BENCH_LIBRARY_H

#include <string>

namespace velmora2 {
namespace bench {

struct Library {
  using Synthe = unsigned char* (*)(const char*, int, int*, const unsigned char*);
  using FreeWave = void (*)(unsigned char*);

  std::string label;
  Synthe synthe = nullptr;
  FreeWave freeWave = nullptr;
};

// Loads `choice`, which is PATH or LABEL=PATH (the label defaults to the
// file's folder name). Prints the reason and exits with 2 when it cannot.
Library LoadLibrary(const std::string& choice);

// The library of the build these programs belong to.
std::string OwnLibraryPath();

}  // namespace bench
}  // namespace velmora2

#endif

// The Windows host: loads velmora2.dll with LoadLibrary, finds the two
// exports by their plain names with GetProcAddress and runs the case table
// through them, on Windows threads.
//
//   velmora2-windows-host.exe DLL VOICE-IMAGE OUTPUT-FOLDER
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "tests/windows/case_runner.h"

namespace {

using velmora2::windows_test::Api;
using velmora2::windows_test::ThreadJob;

DWORD WINAPI ThreadMain(LPVOID job) {
  velmora2::windows_test::RunThreadJob(*static_cast<ThreadJob*>(job));
  return 0;
}

bool RunThreads(std::vector<ThreadJob>& jobs) {
  std::vector<HANDLE> threads;
  bool started = true;
  for (ThreadJob& job : jobs) {
    HANDLE thread = CreateThread(nullptr, 0, &ThreadMain, &job, 0, nullptr);
    if (thread == nullptr) {
      started = false;
      break;
    }
    threads.push_back(thread);
  }
  for (HANDLE thread : threads) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  return started;
}

// An export of the DLL as a function pointer of type T; false when the DLL
// has no export of that name.
template <typename T>
bool FindExport(HMODULE dll, const char* name, T& function) {
  FARPROC address = GetProcAddress(dll, name);
  if (address == nullptr) return false;
  static_assert(sizeof function == sizeof address, "function pointers of one size");
  std::memcpy(&function, &address, sizeof function);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DLL VOICE-IMAGE OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  HMODULE dll = LoadLibraryA(argv[1]);
  if (dll == nullptr) {
    std::fprintf(stderr, "cannot load %s (error %lu)\n", argv[1], GetLastError());
    return 2;
  }
  Api api;
  if (!FindExport(dll, "Velmora2_Synthe", api.synthe) ||
      !FindExport(dll, "Velmora2_FreeWave", api.freeWave)) {
    std::fprintf(stderr, "%s lacks an export\n", argv[1]);
    FreeLibrary(dll);
    return 2;
  }
  const int result = velmora2::windows_test::RunHost(api, argv[2], argv[3], &RunThreads);
  FreeLibrary(dll);
  return result;
}

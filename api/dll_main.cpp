// The entry point of the Windows DLL. The library keeps no per-process or
// per-thread state, so on loading it only asks Windows not to report threads
// starting and ending, and on unloading it does nothing.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}

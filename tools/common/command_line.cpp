// The command-line arguments in UTF-8, also on Windows.
#include "tools/common/command_line.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace velmora2 {
namespace tools {

// Collects the arguments after the program name as UTF-8 strings; on Windows it splits the
// process's wide command line itself and ignores argc and argv.
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; wide != nullptr && i < count; ++i) {
    // With -1 the length counts the terminating zero, which resize drops below: U+00E9 gives 3,
    // then 2 bytes. A failed conversion gives 0 and leaves an empty argument in its place.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string argument(length > 0 ? static_cast<std::size_t>(length) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, &argument[0], length, nullptr, nullptr);
    argument.resize(argument.size() - 1);
    arguments.push_back(argument);
  }
  if (wide != nullptr) LocalFree(wide);
  return arguments;
#else
  return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

}  // namespace tools
}  // namespace velmora2

// Files named by UTF-8 paths, as the tools take them from the command line.
// On Windows the C library's narrow functions read a path in the system's
// code page, so there the path is widened from UTF-8 first.
#ifndef VELMORA2_TOOLS_COMMON_UTF8_FILE_H_
#define VELMORA2_TOOLS_COMMON_UTF8_FILE_H_

#include <cstdio>
#include <string>

namespace velmora2 {
namespace tools {

// std::fopen of a UTF-8 path; null with errno set on failure.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Whether `path` names something (false with errno set otherwise), and in
// `regular` whether that is a regular file.
bool LookAtFile(const std::string& path, bool& regular);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_UTF8_FILE_H_

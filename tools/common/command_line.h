// The command-line arguments in UTF-8. On Windows main's argv is in the
// system's code page, which cannot hold every character of a path or a
// text, so the arguments are taken from the wide command line instead.
#ifndef VELMORA2_TOOLS_COMMON_COMMAND_LINE_H_
#define VELMORA2_TOOLS_COMMON_COMMAND_LINE_H_

#include <string>
#include <vector>

namespace velmora2 {
namespace tools {

// argv[1] to argv[argc - 1], in UTF-8.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_COMMAND_LINE_H_

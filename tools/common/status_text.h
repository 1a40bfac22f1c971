// Words for the library's status codes, for the command-line tools.
#ifndef VELMORA2_TOOLS_COMMON_STATUS_TEXT_H
#define VELMORA2_TOOLS_COMMON_STATUS_TEXT_H

namespace velmora2 {
namespace tools {

// A short English description of `status`; "unknown status" for a code the
// library does not produce.
const char* StatusText(int status);

}  // namespace tools
}  // namespace velmora2

#endif

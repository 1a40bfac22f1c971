// Messages for a terminal: a file name or a piece of the user's text may
// hold control characters (an ESC sequence that moves the cursor, clears
// the screen or retitles the window), which a message must show, not send.
#ifndef VELMORA2_TOOLS_COMMON_PRINTABLE_H_
#define VELMORA2_TOOLS_COMMON_PRINTABLE_H_

#include <string>

namespace velmora2 {
namespace tools {

// `text` with every control character written out: \t, \n and \r as
// such, a backslash as itself, the other C0 controls, DEL and the C1
// controls (U+0080 to U+009F in UTF-8) as \xNN, \u0080 to \u009F. Everything
// else, bytes that are not UTF-8 among them, is left as it is.
std::string Printable(const std::string& text);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_PRINTABLE_H_

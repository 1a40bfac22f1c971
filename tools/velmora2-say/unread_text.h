// The library stops reading a phonetic string at its first byte of 0x20 or
// below (a space, a tab, a line break), without a word. A text with more to
// say after such a byte would lose it silently; velmora2-say says so.
#ifndef VELMORA2_TOOLS_SAY_UNREAD_TEXT_H_
#define VELMORA2_TOOLS_SAY_UNREAD_TEXT_H_

#include <string>

#include "tools/common/shift_jis.h"

namespace velmora2 {
namespace tools {

// A note such as `the library stops reading at the space at character 4:
// "あ'め" is not spoken (accent phrases are separated by "/" or ";")` when
// `text` holds anything but spaces and control characters after its first
// space or control character; empty otherwise (a text that merely ends in
// spaces loses nothing).
std::string UnreadTextNote(const ShiftJisText& text);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SAY_UNREAD_TEXT_H_

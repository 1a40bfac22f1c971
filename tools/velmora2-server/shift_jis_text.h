// The request's UTF-8 notation as the Shift-JIS text the library reads, with
// the place of every character kept, so that a failure can name the
// character where it happened.
#ifndef VELMORA2_TOOLS_SERVER_SHIFT_JIS_TEXT_H_
#define VELMORA2_TOOLS_SERVER_SHIFT_JIS_TEXT_H_

#include <cstddef>
#include <string>
#include <vector>

namespace velmora2 {
namespace server {

struct ShiftJisText {
  std::string bytes;                  // Shift-JIS (code page 932)
  std::vector<std::size_t> starts;    // byte offset in `bytes` of each character
  std::vector<std::string> characters;  // each character in UTF-8
};

// Converts `utf8` character by character. On failure returns false and sets
// `failedIndex` and `failedCharacter` to the index and the UTF-8 bytes of the
// first character that has no Shift-JIS form.
bool ToShiftJisText(const std::string& utf8, ShiftJisText& text, std::size_t& failedIndex,
                    std::string& failedCharacter);

// The character at which the library's reading of `text` fails with
// `status`: the shortest prefix of whole characters that fails with the same
// status ends with it. Found through the library itself, by bisection over
// the prefix length; -1 when no prefix fails so (a fault of the whole text).
long FailingCharacter(const ShiftJisText& text, int speed, const unsigned char* voice, int status);

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_SHIFT_JIS_TEXT_H_

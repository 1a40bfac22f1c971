// Phonetic text in Shift-JIS, the form the library reads, with where each
// character begins, so that a failure can be shown at its character.
//
// Shift-JIS here is the Windows code page 932 variant, which maps the
// full-width marks the way Japanese hosts type them. The conversion is done
// by iconv, or by the Windows API in the Windows build.
#ifndef VELMORA2_TOOLS_COMMON_SHIFT_JIS_H_
#define VELMORA2_TOOLS_COMMON_SHIFT_JIS_H_

#include <cstddef>
#include <string>
#include <vector>

namespace velmora2 {
namespace tools {

struct ShiftJisText {
  std::string bytes;                // the text, without a terminating zero
  std::vector<std::size_t> starts;  // byte offset of each character in `bytes`
  std::vector<std::string> shown;   // each character in UTF-8, for messages

  std::size_t CharacterCount() const { return starts.size(); }
  // The first `count` characters as a zero-terminated string's bytes.
  std::string Prefix(std::size_t count) const;
};

// Converts UTF-8 to Shift-JIS character by character. On failure returns
// false and sets `error`, naming the 1-based position of the character that
// is not valid UTF-8 or has no Shift-JIS form, and the character itself.
bool FromUtf8(const std::string& utf8, ShiftJisText& text, std::string& error);

// Splits text that is already Shift-JIS into its characters (a lead byte
// 0x81-0x9F or 0xE0-0xFC and the byte after it, or one byte). False, with
// `error`, when the text ends inside a character.
bool FromShiftJis(const std::string& sjis, ShiftJisText& text, std::string& error);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_SHIFT_JIS_H_

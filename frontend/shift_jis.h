// Shift-JIS for the characters of the notation: ASCII, hiragana, katakana,
// the long vowel mark (also as the full-width hyphen) and the full-width
// pause marks.
#ifndef VELMORA2_FRONTEND_SHIFT_JIS_H
#define VELMORA2_FRONTEND_SHIFT_JIS_H

#include <string>

namespace velmora2 {
namespace frontend {

// Appends the Shift-JIS bytes of c; false (nothing appended) for a character
// outside that set.
bool AppendShiftJis(char32_t c, std::string& out);

// The Shift-JIS form of a notation line in UTF-8; false when it holds a
// character outside the set.
bool NotationToShiftJis(const std::string& utf8, std::string& out);

// The inverse for the same set: the UTF-8 form of Shift-JIS notation bytes;
// false at a byte or pair outside the set.
bool ShiftJisToNotation(const std::string& sjis, std::string& out);

}  // namespace frontend
}  // namespace velmora2

#endif

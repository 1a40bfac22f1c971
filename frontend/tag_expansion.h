// A notation line with its number tags replaced by the kana the engine
// speaks for them, read by the engine's own tag reader.
#ifndef VELMORA2_FRONTEND_TAG_EXPANSION_H
#define VELMORA2_FRONTEND_TAG_EXPANSION_H

#include <string>

namespace velmora2 {
namespace frontend {

// Reads the UTF-8 notation `line` as the engine's kana reader does, kana and
// tags in one symbol string (a number reading can join the phrase before
// it), up to its first byte of 0x20 or below, without the rewriting passes,
// and writes the symbols back as notation into `out`: katakana where the
// symbol has a katakana form, hiragana for the symbols that devoicing and
// the nasal-g choice still have to settle, the marks as written. So the
// result is again a notation line that speaks as `line` does. Returns 0, the
// engine reader's status (105 also for a character outside the notation's
// Shift-JIS set), or VELMORA2_FRONTEND_BAD_UTF8.
int ExpandTags(const std::string& line, std::string& out);

}  // namespace frontend
}  // namespace velmora2

#endif

// Latin letters read by their Japanese letter names.
#ifndef VELMORA2_FRONTEND_LATIN_H
#define VELMORA2_FRONTEND_LATIN_H

#include <string>
#include <vector>

namespace velmora2 {
namespace frontend {

bool IsLatinLetter(char32_t c);  // A-Z, a-z, and their full-width forms

// Spells the letters of `word` (other characters are skipped) as katakana
// morae; accent receives the nucleus, on the first mora of the last letter
// (NHK: エヌエイチケ'ー). False when the word holds no letter.
bool SpellLetters(const std::u32string& word, std::vector<std::u32string>& morae, int& accent);

// Latin words and signs that are read as words, not letter by letter, and
// that the dictionary does not know as written: user dictionary lines
// (surface, tab, reading), loaded before the user's own, which override them.
extern const char kLatinWords[];

}  // namespace frontend
}  // namespace velmora2

#endif

// Latin letters read by their Japanese letter names.
#ifndef VELMORA2_FRONTEND_LATIN_H
#define VELMORA2_FRONTEND_LATIN_H

#include <cstddef>
#include <string>
#include <vector>

#include "frontend/user_dictionary.h"
#include "frontend/utf8.h"
#include "frontend/warning.h"
#include "frontend/word.h"

namespace velmora2 {
namespace frontend {

bool IsLatinLetter(char32_t c);  // A-Z, a-z, and their full-width forms

// Spells the letters of `word` (other characters are skipped) as katakana
// morae; accent receives the nucleus, on the first mora of the last letter
// (NHK: エヌエイチケ'ー). False when the word holds no letter.
bool SpellLetters(const std::u32string& word, std::vector<std::u32string>& morae, int& accent);

// The most letters a latin word is spelled with (the alphabet fits); the
// rest of a longer one is left out, with a warning.
constexpr std::size_t kMaxSpelledLetters = 32;

// Latin words that the dictionaries do not read as words are spelled
// letter by letter, each run of letters as one word however the analysis
// cut it (aaaa, and thirty a's alike): words[from..] whose `spelled` flag
// is set are merged with the latin words written right beside them. Each
// run spelled gets one warning, which names the user dictionary as the way
// to read it otherwise; a run longer than kMaxSpelledLetters is cut there.
void SpellLatinRuns(std::vector<Word>& words, std::vector<bool>& spelled, std::size_t from, Warnings& warnings);

// Latin words and signs that are read as words, not letter by letter, and
// that the dictionary does not know as written: user dictionary lines
// (surface, tab, reading), loaded before the user's own, which override them.
extern const char kLatinWords[];

// "." and "@" inside a latin word or address (example.com, a@b.jp) are read
// as ドット and アット: the reading of the sign at text[at], or null where it
// is no such sign (a full stop, a decimal point).
const UserEntry* LatinSignAt(const std::vector<CodePoint>& text, std::size_t at);

// Whether text[at] is the English article "a" between two latin words (I
// have a pen), which is said ア with the word after it, not as the letter.
bool IsArticleA(const std::vector<CodePoint>& text, std::size_t at);

// Whether text[at] is the "." after a single letter of an abbreviation
// (U.S.A.), which is not read: the letters are read as one word.
bool IsAbbreviationDot(const std::vector<CodePoint>& text, std::size_t at);

}  // namespace frontend
}  // namespace velmora2

#endif

// Reads folded text into words: pauses and boundaries from punctuation,
// numbers as number tags, user dictionary words, and everything else
// through the morphological analysis.
#ifndef VELMORA2_FRONTEND_TEXT_READER_H
#define VELMORA2_FRONTEND_TEXT_READER_H

#include <vector>

#include "frontend/dictionary.h"
#include "frontend/user_dictionary.h"
#include "frontend/utf8.h"
#include "frontend/warning.h"
#include "frontend/word.h"

namespace velmora2 {
namespace frontend {

// False when the analysis failed.
bool ReadWords(const std::vector<CodePoint>& text, const Dictionary& dictionary, const UserDictionary& user,
               std::vector<Word>& words, Warnings& warnings);

// The katakana morae of a dictionary pronunciation ("デス’" gives デ ス;
// the devoicing mark is dropped). respelled is set when kana the engine
// cannot say were replaced.
std::vector<std::u32string> PronunciationMorae(const std::u32string& pronunciation, bool& respelled);

}  // namespace frontend
}  // namespace velmora2

#endif

// The words a number is written as: number tags and kana words.
#ifndef VELMORA2_FRONTEND_NUMBER_WORDS_H
#define VELMORA2_FRONTEND_NUMBER_WORDS_H

#include <cstddef>
#include <string>
#include <vector>

#include "frontend/word.h"

namespace velmora2 {
namespace frontend {

// The engine reads at most 81 digits between two separators of a digit
// string, and a line holds a few hundred digits: a longer run is read as
// several tags of 80 digits, with the pause between them that the engine
// makes after every fourth digit anyway, so that the lines can be cut there.
constexpr std::size_t kDigitGroup = 80;

// A number tag as one word.
Word TagWord(const std::string& tag, std::size_t begin, std::size_t end);
// Appends the words that read `value` (digits, "-" and ".") digit by digit.
void AppendDigitString(const std::string& value, std::size_t begin, std::size_t end, std::vector<Word>& words);
// A word in kana: katakana with "'" after the accented mora, or none.
Word KanaWord(const std::u32string& written, const char* pos, const char* pos1, std::size_t begin, std::size_t end);

std::u32string Katakana(const std::u32string& hiragana);
// Katakana without the accent mark.
std::u32string PlainKatakana(const std::u32string& kana);
bool HasAccentMark(const std::u32string& text);

// The kana of 1..9999, as said before 万, 億 and 兆.
std::u32string GroupKana(int value, bool beforeChou);
// One group before a large unit (0 万, 1 億, 2 兆) as one accented word.
Word LargeGroupWord(int value, int unit, std::size_t begin, std::size_t end);
// One digit after a decimal point, alone or inside a pair or triple.
std::u32string FractionDigitKana(char digit, bool inGroup);
// The day counts with a reading of their own (ふつか', ...); null otherwise.
const char32_t* DayCountKana(const std::string& digits);
// A counter's first kana as said after ん.
std::u32string AfterMoraicNasal(const std::u32string& counter, const char* mode);

}  // namespace frontend
}  // namespace velmora2

#endif

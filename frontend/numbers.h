// Numbers in text: written as the engine's number tags, with the kana
// around them that a reader says.
#ifndef VELMORA2_FRONTEND_NUMBERS_H
#define VELMORA2_FRONTEND_NUMBERS_H

#include <cstddef>
#include <string>
#include <vector>

#include "frontend/utf8.h"
#include "frontend/warning.h"
#include "frontend/word.h"

namespace velmora2 {
namespace frontend {

// What earlier numbers of the same text tell the next one.
struct NumberContext {
  bool afterMonth = false;  // the last number read was a month: 1日 is ついたち
};

// Reads the number expression of digits that starts at text[at] (with a
// sign or currency mark before it, thousands commas, a decimal part, a
// counter, a time, a date, a fraction, a range or a phone number) into
// words. Returns the number of code points read; 0 when no number starts
// there.
std::size_t ReadNumber(const std::vector<CodePoint>& text, std::size_t at, NumberContext& context,
                       std::vector<Word>& words, Warnings& warnings);

// Replaces runs of kanji numerals that the analysis marks as numbers
// (三, 二十五, 千九百) from words[from] on by number tags, taking a counter
// word that follows into the tag; and 何 with a counter (何本, 何分) by its
// reading.
void ReadKanjiNumerals(std::vector<Word>& words, std::size_t from);

// The tag for a quantity of at most 16 integer digits (digits: ASCII, no
// leading zeros unless "0"), with an optional decimal part, counter and mode.
std::string QuantityTag(const std::string& digits, const std::string& fraction, const std::u32string& counter,
                        const char* mode);

}  // namespace frontend
}  // namespace velmora2

#endif

// The shapes a number expression of digits can take, each tried at the
// start of the digits: a native count (3つ), a digit string (a phone
// number, a postcode), a time (10:30), a date or a fraction (2024/3/1,
// 1/2) and a quantity (1,234.5円, 3万5千人). Each appends its words to
// `out` and returns the index past what it read, or 0 when the text does
// not have its shape.
#ifndef VELMORA2_FRONTEND_NUMBER_SHAPES_H
#define VELMORA2_FRONTEND_NUMBER_SHAPES_H

#include <cstddef>
#include <string>
#include <vector>

#include "frontend/counters.h"
#include "frontend/numbers.h"
#include "frontend/utf8.h"
#include "frontend/warning.h"
#include "frontend/word.h"

namespace velmora2 {
namespace frontend {

// The digits start at text[first].
std::size_t ReadNativeCount(const std::vector<CodePoint>& text, std::size_t first, std::vector<Word>& out);
std::size_t ReadDigitString(const std::vector<CodePoint>& text, std::size_t first, std::vector<Word>& out);

// The integer part `digits` runs from text[first] to text[integerEnd].
std::size_t ReadTime(const std::vector<CodePoint>& text, std::size_t first, std::size_t integerEnd,
                     const std::string& digits, NumberContext& context, std::vector<Word>& out, Warnings& warnings);
std::size_t ReadDateOrFraction(const std::vector<CodePoint>& text, std::size_t first, std::size_t integerEnd,
                               const std::string& digits, std::vector<Word>& out);
// Any number; `currency` is the counter of a currency mark before it, or null.
std::size_t ReadQuantity(const std::vector<CodePoint>& text, std::size_t first, std::size_t integerEnd,
                         const std::string& digits, const Counter* currency, NumberContext& context,
                         std::vector<Word>& out, Warnings& warnings);

}  // namespace frontend
}  // namespace velmora2

#endif

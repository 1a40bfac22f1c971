// A quantity (integer digits, a decimal part, a counter) as words.
#ifndef VELMORA2_FRONTEND_QUANTITY_WORDS_H
#define VELMORA2_FRONTEND_QUANTITY_WORDS_H

#include <cstddef>
#include <string>
#include <vector>

#include "frontend/counters.h"
#include "frontend/numbers.h"
#include "frontend/word.h"

namespace velmora2 {
namespace frontend {

// Appends the words of a quantity: integer digits (any number), an
// optional decimal part and counter.
void QuantityWords(std::string digits, const std::string& fraction, const Counter* counter, NumberContext& context,
                   std::size_t begin, std::size_t end, std::vector<Word>& words);

}  // namespace frontend
}  // namespace velmora2

#endif

// Symbols that are read as words or marks rather than dropped: the signs
// of a sum between numbers (3+4=7), stars, notes and arrows, and a weekday
// in brackets after a date (3日(金)).
#ifndef VELMORA2_FRONTEND_SYMBOLS_H
#define VELMORA2_FRONTEND_SYMBOLS_H

#include <cstddef>
#include <vector>

#include "frontend/utf8.h"
#include "frontend/word.h"

namespace velmora2 {
namespace frontend {

// The reading of the symbol at text[at]: appends its word or mark to
// `words` and returns the code points it takes, or 0 where text[at] is no
// such symbol. `afterDate` says whether the words so far end in a day of
// the month.
std::size_t ReadSymbol(const std::vector<CodePoint>& text, std::size_t at, bool afterDate, std::vector<Word>& words);

}  // namespace frontend
}  // namespace velmora2

#endif

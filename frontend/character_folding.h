// Folding of character variants before analysis: full-width ASCII to
// ASCII, the ideographic space to a space, half-width katakana (with their
// voicing marks) and decomposed kana to the full-width composed forms.
#ifndef VELMORA2_FRONTEND_CHARACTER_FOLDING_H
#define VELMORA2_FRONTEND_CHARACTER_FOLDING_H

#include <vector>

#include "frontend/utf8.h"

namespace velmora2 {
namespace frontend {

// Each output code point keeps the byte range of the input it came from (a
// half-width kana with its voicing mark spans both).
std::vector<CodePoint> FoldCharacters(const std::vector<CodePoint>& text);

}  // namespace frontend
}  // namespace velmora2

#endif

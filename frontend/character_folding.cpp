// Folding of character variants (widths, spaces) before analysis.
#include "frontend/character_folding.h"

namespace velmora2 {
namespace frontend {
namespace {

// Half-width katakana U+FF61..U+FF9F and the full-width characters they
// stand for, in code order.
const char32_t kHalfWidthKana[] =
    U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";

constexpr char32_t kHalfWidthVoicing = 0xFF9E;
constexpr char32_t kHalfWidthHalfVoicing = 0xFF9F;
constexpr char32_t kCombiningVoicing = 0x3099;
constexpr char32_t kCombiningHalfVoicing = 0x309A;

// The voiced form of a kana (か to が, ウ to ヴ), or 0 when it has none.
char32_t Voiced(char32_t c) {
  if (c == U'ウ') return U'ヴ';
  if (c == U'う') return U'ゔ';
  // Offsets from か (and カ): か..ち alternate plain and voiced, so do つ て と;
  // は..ほ go in threes (plain, voiced, half-voiced).
  for (char32_t base : {U'か', U'カ'}) {
    const char32_t k = c - base;
    if (c < base) continue;
    if (k <= 0x16 && k % 2 == 0) return c + 1;
    if (k >= 0x19 && k <= 0x1D && (k - 0x19) % 2 == 0) return c + 1;
    if (k >= 0x24 && k <= 0x30 && (k - 0x24) % 3 == 0) return c + 1;
  }
  return 0;
}

char32_t HalfVoiced(char32_t c) {
  for (char32_t base : {U'は', U'ハ'}) {
    if (c >= base && c <= base + 0x0C && (c - base) % 3 == 0) return c + 2;
  }
  return 0;
}

}  // namespace

std::vector<CodePoint> FoldCharacters(const std::vector<CodePoint>& text) {
  std::vector<CodePoint> out;
  out.reserve(text.size());
  for (const CodePoint& point : text) {
    CodePoint folded = point;
    const char32_t c = point.value;
    if (c >= 0xFF01 && c <= 0xFF5E) {
      folded.value = c - 0xFEE0;
    } else if (c == 0x3000) {
      folded.value = U' ';
    } else if (c >= 0xFF61 && c <= 0xFF9F) {
      folded.value = kHalfWidthKana[c - 0xFF61];
    }
    const bool voicing = c == kHalfWidthVoicing || c == kCombiningVoicing;
    const bool halfVoicing = c == kHalfWidthHalfVoicing || c == kCombiningHalfVoicing;
    if ((voicing || halfVoicing) && !out.empty()) {
      const char32_t composed = voicing ? Voiced(out.back().value) : HalfVoiced(out.back().value);
      if (composed != 0) {
        out.back().value = composed;
        out.back().end = point.end;
        continue;
      }
    }
    out.push_back(folded);
  }
  return out;
}

}  // namespace frontend
}  // namespace velmora2

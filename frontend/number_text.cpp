// Reading the characters of a number: digits, kanji units, separators.
#include "frontend/number_text.h"

namespace velmora2 {
namespace frontend {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool DigitAt(const std::vector<CodePoint>& text, std::size_t i) { return i < text.size() && IsDigit(text[i].value); }
// 万, 億 and 兆 as multipliers; 0 for any other character.
unsigned long long LargeUnit(char32_t c) {
  if (c == U'万') return 10000ULL;
  if (c == U'億') return 100000000ULL;
  if (c == U'兆') return 1000000000000ULL;
  return 0;
}

// 十, 百 and 千 as multipliers; 0 for any other character.
unsigned long long SmallUnit(char32_t c) {
  if (c == U'十') return 10ULL;
  if (c == U'百') return 100ULL;
  if (c == U'千') return 1000ULL;
  return 0;
}

bool IsWaveDash(const std::vector<CodePoint>& text, std::size_t i) {
  return i < text.size() && (text[i].value == U'～' || text[i].value == U'〜' || text[i].value == U'~');
}

bool IsMinus(char32_t c) { return c == U'-' || c == U'−' || c == U'‐' || c == U'ー'; }

// A postcode at text[i]: three digits, a hyphen, four digits, no digit after.
bool IsPostcode(const std::vector<CodePoint>& text, std::size_t i) {
  for (std::size_t k = 0; k < 8; ++k) {
    if (k == 3 ? !(i + k < text.size() && IsMinus(text[i + k].value)) : !DigitAt(text, i + k)) return false;
  }
  return !DigitAt(text, i + 8);
}

std::string DigitsOf(const std::vector<CodePoint>& text, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (IsDigit(text[i].value)) out.push_back(static_cast<char>(text[i].value));
  }
  return out;
}

// The value of digits mixed with kanji units from text[at] on (3万5千,
// 1億2000万, 2千), as decimal digits; `at` moves past what was read.
// Empty when the value would have more than sixteen digits.
std::string ReadUnits(const std::vector<CodePoint>& text, std::size_t& at) {
  constexpr unsigned long long kLimit = 10000000000000000ULL;
  unsigned long long total = 0;
  unsigned long long section = 0;  // below the last 万, 億 or 兆
  unsigned long long digit = 0;
  bool haveDigit = false;
  std::size_t i = at;
  unsigned long long lastLarge = kLimit;
  while (i < text.size()) {
    const char32_t c = text[i].value;
    if (IsDigit(c)) {
      digit = digit * 10 + static_cast<unsigned long long>(c - U'0');
      haveDigit = true;
      if (digit >= kLimit) return std::string();
    } else if (c == U',' && haveDigit && DigitAt(text, i + 1)) {
      // a thousands comma inside a group
    } else if (SmallUnit(c) > 0 && haveDigit && digit < 10) {
      section += digit * SmallUnit(c);
      digit = 0;
      haveDigit = false;
    } else if (LargeUnit(c) > 0 && LargeUnit(c) < lastLarge && (haveDigit || section > 0)) {
      // 12345万 is 1億2345万; a section too large for sixteen digits fails.
      if (section + digit >= kLimit / LargeUnit(c)) return std::string();
      total += (section + digit) * LargeUnit(c);
      lastLarge = LargeUnit(c);
      section = 0;
      digit = 0;
      haveDigit = false;
    } else {
      break;
    }
    ++i;
  }
  total += section + digit;
  if (total == 0 || total >= kLimit) return std::string();
  at = i;
  return std::to_string(total);
}

void Warn(int kind, const std::vector<CodePoint>& text, std::size_t from, std::size_t to, const std::string& message,
          Warnings& warnings) {
  Warning warning;
  warning.kind = kind;
  warning.begin = text[from].begin;
  warning.end = text[to - 1].end;
  for (std::size_t i = from; i < to; ++i) AppendUtf8(text[i].value, warning.text);
  warning.message = message;
  warnings.push_back(warning);
}

}  // namespace frontend
}  // namespace velmora2

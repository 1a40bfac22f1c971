// Reading the characters of a number: digits, kanji units, separators.
#ifndef VELMORA2_FRONTEND_NUMBER_TEXT_H
#define VELMORA2_FRONTEND_NUMBER_TEXT_H

#include <cstddef>
#include <string>
#include <vector>

#include "frontend/utf8.h"
#include "frontend/warning.h"

namespace velmora2 {
namespace frontend {

// The engine reads at most sixteen integer digits as a quantity.
constexpr std::size_t kQuantityDigits = 16;

bool IsDigit(char32_t c);
bool DigitAt(const std::vector<CodePoint>& text, std::size_t i);
unsigned long long LargeUnit(char32_t c);  // 万 億 兆; 0 otherwise
unsigned long long SmallUnit(char32_t c);  // 十 百 千; 0 otherwise
bool IsWaveDash(const std::vector<CodePoint>& text, std::size_t i);
bool IsMinus(char32_t c);
// Three digits, a hyphen, four digits at text[i], no digit after.
bool IsPostcode(const std::vector<CodePoint>& text, std::size_t i);

// The ASCII digits among text[from..to).
std::string DigitsOf(const std::vector<CodePoint>& text, std::size_t from, std::size_t to);

// The value of digits mixed with kanji units from text[at] on, as decimal
// digits; `at` moves past what was read. Empty when not one.
std::string ReadUnits(const std::vector<CodePoint>& text, std::size_t& at);

// Adds a warning of `kind` about text[from..to).
void Warn(int kind, const std::vector<CodePoint>& text, std::size_t from, std::size_t to, const std::string& message,
          Warnings& warnings);

}  // namespace frontend
}  // namespace velmora2

#endif

// UTF-8 decoding and encoding of code points.
#ifndef VELMORA2_FRONTEND_UTF8_H
#define VELMORA2_FRONTEND_UTF8_H

#include <cstddef>
#include <string>
#include <vector>

namespace velmora2 {
namespace frontend {

// One code point of a text with the byte range it came from.
struct CodePoint {
  char32_t value;
  std::size_t begin;
  std::size_t end;
};

// Decodes `length` bytes. Returns false at the first byte that does not
// belong to a well-formed UTF-8 sequence (overlong forms, surrogates and
// values above U+10FFFF included), with its offset in badOffset.
bool DecodeUtf8(const char* text, std::size_t length, std::vector<CodePoint>& out, std::size_t& badOffset);

void AppendUtf8(char32_t value, std::string& out);

// The code points of a UTF-8 string known to be valid.
std::u32string ToCodePoints(const std::string& utf8);
std::string ToUtf8(const std::u32string& text);

}  // namespace frontend
}  // namespace velmora2

#endif

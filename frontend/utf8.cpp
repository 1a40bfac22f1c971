// UTF-8 decoding and encoding of code points.
#include "frontend/utf8.h"

namespace velmora2 {
namespace frontend {

// Appends to `out` without clearing it; on failure the code points decoded before the bad sequence
// remain there.
bool DecodeUtf8(const char* text, std::size_t length, std::vector<CodePoint>& out, std::size_t& badOffset) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::size_t i = 0;
  while (i < length) {
    const unsigned char lead = bytes[i];
    char32_t value = 0;
    std::size_t size = 1;
    // The range the second byte must lie in; it excludes overlong forms,
    // surrogates and values above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
      value = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      value = lead & 0x1F;
      size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      value = lead & 0x0F;
      size = 3;
      // E0 A0 80 is U+0800, the first value that needs three bytes.
      if (lead == 0xE0) low = 0xA0;
      // ED A0 would begin the surrogates at U+D800.
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      value = lead & 0x07;
      size = 4;
      // F0 90 80 80 is U+10000, the first value that needs four bytes; F4 8F BF BF is U+10FFFF,
      // the last one allowed.
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // A continuation byte without a lead (80 to BF) ends here too, as do F5 to FF.
      badOffset = i;
      return false;
    }
    for (std::size_t k = 1; k < size; ++k) {
      // The length is tested first, so a sequence cut off by the end of the text fails without
      // reading past it.
      const bool inRange = i + k < length && (k == 1 ? bytes[i + k] >= low && bytes[i + k] <= high
                                                     : (bytes[i + k] & 0xC0) == 0x80);
      if (!inRange) {
        // The offset is that of the lead byte, even when a later byte is the wrong one.
        badOffset = i;
        return false;
      }
      // Each continuation byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
      value = (value << 6) | (bytes[i + k] & 0x3F);
    }
    out.push_back(CodePoint{value, i, i + size});
    i += size;
  }
  return true;
}

// The inverse of DecodeUtf8: 0x3042 gives E3 81 82. The value is not checked, so the caller must
// pass a valid code point.
void AppendUtf8(char32_t value, std::string& out) {
  if (value < 0x80) {
    out.push_back(static_cast<char>(value));
  } else if (value < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (value >> 6)));
    out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  } else if (value < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (value >> 12)));
    out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (value >> 18)));
    out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  }
}

std::u32string ToCodePoints(const std::string& utf8) {
  std::vector<CodePoint> points;
  std::size_t bad = 0;
  // The result is ignored because the input must be valid; otherwise only the code points before
  // the first bad sequence are returned.
  DecodeUtf8(utf8.data(), utf8.size(), points, bad);
  std::u32string out;
  out.reserve(points.size());
  for (const CodePoint& point : points) out.push_back(point.value);
  return out;
}

std::string ToUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(c, out);
  return out;
}

}  // namespace frontend
}  // namespace velmora2

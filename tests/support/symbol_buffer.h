// Test helpers: a SymbolString over a buffer of its own, with guard bytes
// behind it that show any write past the 2048 bytes the string may use.
#ifndef VELMORA2_TESTS_SUPPORT_SYMBOL_BUFFER_H
#define VELMORA2_TESTS_SUPPORT_SYMBOL_BUFFER_H

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/sjis.h"
#include "text/kana_reader.h"
#include "text/symbol_string.h"

namespace velmora2 {
namespace testing {

class SymbolBuffer {
 public:
  static constexpr int kGuardBytes = 16;
  static constexpr std::uint8_t kFill = 0xEE;

  SymbolBuffer() : bytes_(SymbolString::kBufferBytes + kGuardBytes, kFill) {
    symbols.Attach(bytes_.data());
  }

  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (int i = 0; i < symbols.Length(); ++i) codes.push_back(symbols.At(i));
    return codes;
  }

  // The raw byte at `index` of the buffer (the guard bytes included).
  std::uint8_t Byte(int index) const { return bytes_[static_cast<std::size_t>(index)]; }
  bool GuardIntact() const {
    for (int i = 0; i < kGuardBytes; ++i) {
      if (Byte(SymbolString::kBufferBytes + i) != kFill) return false;
    }
    return true;
  }

  SymbolString symbols;

 private:
  std::vector<std::uint8_t> bytes_;
};

struct ReadResult {
  int status;
  std::vector<int> codes;
};

// Reads a Shift-JIS text with ReadPhoneticText into a fresh SymbolString.
inline ReadResult ReadSjis(const std::string& sjis) {
  std::vector<char> text(sjis.begin(), sjis.end());
  text.push_back('\0');
  SymbolBuffer buffer;
  const int status = ReadPhoneticText(text.data(), buffer.symbols);
  return ReadResult{status, buffer.Codes()};
}

// Reads a UTF-8 text after converting it to Shift-JIS.
inline ReadResult ReadKana(const std::string& utf8) { return ReadSjis(Sjis(utf8)); }

}  // namespace testing
}  // namespace velmora2

#endif

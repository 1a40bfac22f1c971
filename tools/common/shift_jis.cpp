// Phonetic text in Shift-JIS, with where each character begins.
#include "tools/common/shift_jis.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cstdio>

namespace velmora2 {
namespace tools {

namespace {

// Windows' number of the Shift-JIS code page, and the iconv name of the same.
#ifdef _WIN32
constexpr unsigned kCodePage932 = 932;
#else
constexpr const char* kIconvName = "CP932";
#endif

// Bytes of the UTF-8 character that starts with `lead`; 0 for a byte that
// cannot start one.
std::size_t Utf8Length(unsigned char lead) {
  // Bytes 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only start overlong forms,
  // and those above 0xF4 would lie beyond U+10FFFF. Only the lead byte is judged here; the bytes
  // after it are left to the converter.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The gap from 0xA0 to 0xDF holds the half-width katakana, which are single bytes.
bool IsShiftJisLead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

std::string Hex(const std::string& bytes) {
  std::string hex;
  // The unsigned type matters: a negative char would be widened and print as eight hex digits
  // instead of two.
  for (const unsigned char byte : bytes) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "\\x%02X", byte);
    hex += digits;
  }
  return hex;
}

// Converts characters between UTF-8 and code page 932, one at a time;
// false for a character that has no form in the target.
#ifdef _WIN32
bool ConvertOne(const std::string& from, bool toShiftJis, std::string& to) {
  const unsigned source = toShiftJis ? CP_UTF8 : kCodePage932;
  // One character needs at most two UTF-16 units, a surrogate pair, so four are enough.
  wchar_t wide[4];
  const int wideLength =
      MultiByteToWideChar(source, MB_ERR_INVALID_CHARS, from.data(), static_cast<int>(from.size()), wide, 4);
  if (wideLength <= 0) return false;
  char out[16];
  BOOL usedDefault = FALSE;
  const unsigned target = toShiftJis ? kCodePage932 : CP_UTF8;
  // Code page 932 takes the "best fit" and "used default" arguments; UTF-8
  // refuses them.
  const int length = toShiftJis ? WideCharToMultiByte(target, WC_NO_BEST_FIT_CHARS, wide, wideLength, out,
                                                      sizeof out, nullptr, &usedDefault)
                                : WideCharToMultiByte(target, 0, wide, wideLength, out, sizeof out, nullptr, nullptr);
  // A character missing from code page 932 still converts, to a default character; only
  // `usedDefault` tells that apart from a real result.
  if (length <= 0 || usedDefault) return false;
  to.assign(out, static_cast<std::size_t>(length));
  return true;
}

class Converter {
 public:
  explicit Converter(bool toShiftJis) : toShiftJis_(toShiftJis) {}
  bool Convert(const std::string& from, std::string& to) { return ConvertOne(from, toShiftJis_, to); }

 private:
  bool toShiftJis_;
};
#else
// One iconv descriptor for a whole text rather than one per character.
class Converter {
 public:
  explicit Converter(bool toShiftJis)
      : cd_(toShiftJis ? iconv_open(kIconvName, "UTF-8") : iconv_open("UTF-8", kIconvName)) {}
  ~Converter() {
    if (cd_ != kNone) iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Convert(const std::string& from, std::string& to) {
    if (cd_ == kNone) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh start after a failed character
    // iconv takes a pointer to non-const input and advances it, so it works on a copy.
    std::string in = from;
    char out[16];
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
    // Success needs the whole character consumed; `to` stays as it was on failure.
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) return false;
    to.assign(out, sizeof out - outLeft);
    return true;
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t cd_;
};
#endif

}  // namespace

std::string ShiftJisText::Prefix(std::size_t count) const {
  // `starts[count]` is the offset of the first character left out. For "aあb" the offsets are 0, 1
  // and 3, so Prefix(2) is the first 3 bytes.
  return count >= starts.size() ? bytes : bytes.substr(0, starts[count]);
}

bool FromUtf8(const std::string& utf8, ShiftJisText& text, std::string& error) {
  text = ShiftJisText();
  Converter converter(true);
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::size_t position = text.starts.size() + 1;
    const std::size_t length = Utf8Length(static_cast<unsigned char>(utf8[at]));
    // The second test catches a text that ends inside a character, before substr would silently
    // return a shorter one.
    if (length == 0 || at + length > utf8.size()) {
      error = "character " + std::to_string(position) + " (byte " + std::to_string(at + 1) + ", \"" +
              Hex(utf8.substr(at, 1)) + "\") is not valid UTF-8";
      return false;
    }
    const std::string character = utf8.substr(at, length);
    std::string converted;
    if (!converter.Convert(character, converted)) {
      error = "character " + std::to_string(position) + " (\"" + character + "\") has no Shift-JIS form";
      return false;
    }
    // The offset is taken before the bytes are appended, so it points at this character's first
    // byte. The three vectors and strings grow together only after a successful conversion, so on
    // failure `text` holds the characters before the bad one.
    text.starts.push_back(text.bytes.size());
    text.shown.push_back(character);
    text.bytes += converted;
    at += length;
  }
  return true;
}

bool FromShiftJis(const std::string& sjis, ShiftJisText& text, std::string& error) {
  text = ShiftJisText();
  Converter converter(false);
  std::size_t at = 0;
  while (at < sjis.size()) {
    const std::size_t length = IsShiftJisLead(static_cast<unsigned char>(sjis[at])) ? 2 : 1;
    if (at + length > sjis.size()) {
      error = "the Shift-JIS text ends inside its character " + std::to_string(text.starts.size() + 1);
      return false;
    }
    const std::string character = sjis.substr(at, length);
    std::string shown;
    // A failed conversion affects only the text for messages; the bytes themselves are kept as
    // given.
    if (!converter.Convert(character, shown)) shown = Hex(character);
    text.starts.push_back(at);
    text.shown.push_back(shown);
    at += length;
  }
  text.bytes = sjis;
  return true;
}

}  // namespace tools
}  // namespace velmora2

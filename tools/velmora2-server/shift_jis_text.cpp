/*
 * Turns UTF-8 into code page 932 one character at a time and finds where the library's reading of
 * the result fails. The offsets recorded by ToShiftJisText let FailingCharacter cut the text
 * between characters, never inside a two-byte one.
 */
#include "tools/velmora2-server/shift_jis_text.h"

#include <iconv.h>

#include "velmora2.h"

namespace velmora2 {
namespace server {
namespace {

std::size_t CharacterLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Code page 932: the Windows variant of Shift-JIS, which maps the full-width
// marks the way Japanese hosts type them.
bool Convert(iconv_t cd, const std::string& character, std::string& out) {
  std::string in = character;
  char buffer[16];
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  // Returns the shared descriptor to its initial state, so a failed character leaves nothing
  // behind for the next.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return false;
  out.assign(buffer, sizeof buffer - outLeft);
  return true;
}

int StatusOf(const std::string& bytes, int speed, const unsigned char* voice) {
  int size = 0;
  unsigned char* wav = Velmora2_Synthe(bytes.c_str(), speed, &size, voice);
  // When there is no wave, the library has put its status in the size.
  if (wav == nullptr) return size;
  Velmora2_FreeWave(wav);
  return VELMORA2_OK;
}

}  // namespace

bool ToShiftJisText(const std::string& utf8, ShiftJisText& text, std::size_t& failedIndex,
                    std::string& failedCharacter) {
  text = ShiftJisText();
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // An empty character tells a missing converter from a character that cannot be converted.
    failedIndex = 0;
    failedCharacter.clear();
    return false;
  }
  bool ok = true;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t length = CharacterLength(static_cast<unsigned char>(utf8[i]));
    const std::string character = utf8.substr(i, length);
    std::string converted;
    if (!Convert(cd, character, converted)) {
      failedIndex = text.characters.size();
      failedCharacter = character;
      ok = false;
      break;
    }
    text.starts.push_back(text.bytes.size());
    text.characters.push_back(character);
    text.bytes += converted;
    i += length;
  }
  iconv_close(cd);
  return ok;
}

long FailingCharacter(const ShiftJisText& text, int speed, const unsigned char* voice, int status) {
  const std::size_t count = text.characters.size();
  auto prefixFails = [&](std::size_t characters) {
    const std::size_t end = characters < count ? text.starts[characters] : text.bytes.size();
    return StatusOf(text.bytes.substr(0, end), speed, voice) == status;
  };
  if (count == 0 || !prefixFails(count)) return -1;
  // The smallest n for which the first n characters fail as the whole does.
  std::size_t low = 0, high = count;
  // The first `high` characters always fail; the first `low` do not, or low is still the untested
  // 0. With 8 characters failing from 5 on, the probes 4, 6 and 5 end at high 5, and index 4 is
  // returned.
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    if (prefixFails(middle)) {
      high = middle;
    } else {
      low = middle;
    }
  }
  // If even the empty prefix fails so, no character is to blame.
  if (low == 0 && prefixFails(0)) return -1;
  return static_cast<long>(high - 1);
}

}  // namespace server
}  // namespace velmora2

// Shift-JIS for the characters of the notation.
#include "frontend/shift_jis.h"

#include "frontend/utf8.h"

namespace velmora2 {
namespace frontend {

// Converts notation between UTF-8 and two-byte Shift-JIS, by offsets for the kana and a short list
// for the marks. The decoder finds marks by encoding each with AppendShiftJis and comparing, so a
// new mark must be added both there and in the decoder's list. The two string functions clear
// their output first, and on failure it holds what was converted up to that point.
bool AppendShiftJis(char32_t c, std::string& out) {
  unsigned code = 0;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return true;
  }
  if (c >= 0x3041 && c <= 0x3093) {
    // あ (0x3042) is one past the start of the run and becomes 0x82A0.
    code = 0x829F + (c - 0x3041);
  } else if (c >= 0x30A1 && c <= 0x30F6) {
    // The katakana run skips the trail byte 0x7F.
    code = 0x8340 + (c - 0x30A1);
    // ミ stays at 0x837E, while ム would land on 0x837F and moves to 0x8380, as do those after it by
    // one.
    if (code >= 0x837F) ++code;
  } else if (c == U'ー') {
    code = 0x815B;
  } else if (c == U'－') {
    // The engine reads the full-width hyphen as the long vowel too.
    code = 0x817C;
  } else if (c == U'、') {
    code = 0x8141;
  } else if (c == U'。') {
    code = 0x8142;
  } else if (c == U'？') {
    code = 0x8148;
  } else if (c == U'゜') {
    code = 0x814B;
  } else {
    return false;
  }
  out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
  return true;
}

bool NotationToShiftJis(const std::string& utf8, std::string& out) {
  out.clear();
  for (char32_t c : ToCodePoints(utf8)) {
    if (!AppendShiftJis(c, out)) return false;
  }
  return true;
}

bool ShiftJisToNotation(const std::string& sjis, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    const unsigned char lead = static_cast<unsigned char>(sjis[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      continue;
    }
    // A lead byte at the end has no trail byte to pair with.
    if (i + 1 >= sjis.size()) return false;
    const unsigned code = static_cast<unsigned>(lead << 8 | static_cast<unsigned char>(sjis[++i]));
    char32_t c = 0;
    if (code >= 0x829F && code <= 0x829F + (0x3093 - 0x3041)) {
      c = static_cast<char32_t>(0x3041 + (code - 0x829F));
    } else if (code >= 0x8340 && code <= 0x8396 && code != 0x837F) {
      // Takes back the skipped byte: 0x8380 gives 0x30A1 + 0x40 - 1 = 0x30E0, ム.
      c = static_cast<char32_t>(0x30A1 + (code - 0x8340) - (code > 0x837F ? 1 : 0));
    } else {
      // The marks AppendShiftJis writes.
      for (char32_t mark : {U'ー', U'－', U'、', U'。', U'？', U'゜'}) {
        std::string bytes;
        AppendShiftJis(mark, bytes);
        if (static_cast<unsigned>(static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1])) == code) c = mark;
      }
      // Zero still means that no mark matched.
      if (c == 0) return false;
    }
    AppendUtf8(c, out);
  }
  return true;
}

}  // namespace frontend
}  // namespace velmora2

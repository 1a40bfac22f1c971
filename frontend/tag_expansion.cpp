// Number tags as the kana the engine speaks for them.
#include "frontend/tag_expansion.h"

#include <cstdint>
#include <vector>

#include "frontend/shift_jis.h"
#include "frontend/utf8.h"
#include "include/velmora2_frontend.h"
#include "text/kana_reader.h"
#include "text/kana_table.h"
#include "text/symbol_string.h"
#include "text/symbol_table.h"
#include "text/tag_reader.h"
#include "velmora2.h"

namespace velmora2 {
namespace frontend {
namespace {

// The Shift-JIS text of the first KanaTable row of each code: katakana come
// before hiragana and "、" "。" "？" before "," "." "?" in the table. The
// long vowel is written "ー" rather than the table's first form "－".
std::vector<std::string> SpellingsByCode() {
  std::vector<std::string> spelling(kSymbolCount);
  for (const KanaRow& row : kKanaTable) {
    if (spelling[row.code].empty()) spelling[row.code] = std::string(row.text);
  }
  spelling[kLongVowelMark] = "\x81\x5b";
  return spelling;
}

// Reads `line` (a private copy: the tag reader cuts it) without the
// rewriting passes.
int ReadSymbols(std::string line, SymbolString& symbols) {
  symbols.Clear();
  line.push_back('\0');
  char* p = &line[0];
  while (static_cast<unsigned char>(*p) > 0x20) {
    std::size_t consumed = 0;
    int status = VELMORA2_OK;
    if (*p == '<') {
      status = ReadTag(p, &consumed, symbols);
    } else {
      int rowLength = 0;
      const int code = LookupKana(p, &rowLength);
      if (code == kNoSymbol) return VELMORA2_UNKNOWN_CHARACTER;
      consumed = static_cast<std::size_t>(rowLength);
      status = symbols.Push(code);
    }
    if (status != VELMORA2_OK) return status;
    p += consumed;
  }
  return VELMORA2_OK;
}

}  // namespace

int ExpandTags(const std::string& line, std::string& out) {
  std::vector<CodePoint> points;
  std::size_t badOffset = 0;
  if (!DecodeUtf8(line.data(), line.size(), points, badOffset)) return VELMORA2_FRONTEND_BAD_UTF8;
  // A character with no Shift-JIS form stands as a byte that no kana row
  // begins with: reading fails there with 105 when it gets there.
  std::string sjis;
  for (const CodePoint& point : points) {
    if (!AppendShiftJis(point.value, sjis)) sjis.push_back('\x7f');
  }
  std::vector<std::uint8_t> buffer(SymbolString::kBufferBytes);
  SymbolString symbols;
  symbols.Attach(buffer.data());
  const int status = ReadSymbols(sjis, symbols);
  if (status != VELMORA2_OK) return status;
  const std::vector<std::string> spelling = SpellingsByCode();
  std::string spelled;
  for (int i = 0; i < symbols.Length(); ++i) spelled += spelling[static_cast<std::size_t>(symbols.At(i))];
  // Every first spelling lies in the notation's set.
  ShiftJisToNotation(spelled, out);
  return VELMORA2_OK;
}

}  // namespace frontend
}  // namespace velmora2

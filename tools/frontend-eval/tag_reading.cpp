// velmora2-tag-reading: the engine's own reading of the number tags in
// notation lines. Reads Shift-JIS lines from standard input and writes each
// line back with every <NUM ...> and <NUMK ...> tag replaced by the symbols
// the engine's tag reader appends for it, spelled in the notation (katakana
// where the symbol has a katakana form, hiragana for the symbols that
// devoicing and the nasal-g choice still have to settle, the marks as
// written). The line is read as the engine reads it, kana and tags in one
// symbol string, since a number reading can join the phrase before it; the
// rewriting passes are not run, so the result is again a notation line.
// A line the engine refuses is written as "!" and its status.
//
// A tool of the front end's evaluation: it links the engine's reader itself
// so that the evaluation never needs a second number reader of its own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "text/kana_reader.h"
#include "text/kana_table.h"
#include "text/symbol_string.h"
#include "text/symbol_table.h"
#include "text/tag_reader.h"

namespace {

// The text of the first KanaTable row of each code: katakana come before
// hiragana and "、" "。" "？" before "," "." "?" in the table. The long
// vowel is written "ー" rather than the table's first form "－".
std::vector<std::string> SpellingsByCode() {
  std::vector<std::string> spelling(velmora2::kSymbolCount);
  for (const velmora2::KanaRow& row : velmora2::kKanaTable) {
    if (spelling[row.code].empty()) spelling[row.code] = std::string(row.text);
  }
  spelling[velmora2::kLongVowelMark] = "\x81\x5b";
  return spelling;
}

// Reads `line` (a private copy) as the engine's kana reader does, without
// the rewriting passes; returns its status.
int ReadLine(std::string line, velmora2::SymbolString& symbols) {
  symbols.Clear();
  line.push_back('\0');
  char* p = &line[0];
  while (static_cast<unsigned char>(*p) > 0x20) {
    std::size_t consumed = 0;
    int status = 0;
    if (*p == '<') {
      status = velmora2::ReadTag(p, &consumed, symbols);
    } else {
      int rowLength = 0;
      const int code = velmora2::LookupKana(p, &rowLength);
      if (code == velmora2::kNoSymbol) return 105;
      consumed = static_cast<std::size_t>(rowLength);
      status = symbols.Push(code);
    }
    if (status != 0) return status;
    p += consumed;
  }
  return 0;
}

}  // namespace

int main() {
  const std::vector<std::string> spelling = SpellingsByCode();
  std::vector<std::uint8_t> buffer(velmora2::SymbolString::kBufferBytes);
  velmora2::SymbolString symbols;
  symbols.Attach(buffer.data());
  std::string line;
  int c;
  bool pending = false;
  while ((c = std::getchar()) != EOF || pending) {
    if (c != EOF && c != '\n') {
      line.push_back(static_cast<char>(c));
      pending = true;
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const int status = ReadLine(line, symbols);
    std::string out;
    if (status != 0) {
      out = "!" + std::to_string(status);
    } else {
      for (int i = 0; i < symbols.Length(); ++i) out += spelling[symbols.At(i)];
    }
    out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), stdout);
    line.clear();
    pending = false;
    if (c == EOF) break;
  }
  return std::ferror(stdout) ? 1 : 0;
}

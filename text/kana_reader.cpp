// The kana reader: the phonetic string of a call into a SymbolString.
#include "text/kana_reader.h"

#include "text/assimilation_pass.h"
#include "text/devoicing_pass.h"
#include "text/kana_table.h"
#include "text/long_vowel_pass.h"
#include "text/nasal_g_pass.h"
#include "text/symbol_table.h"
#include "text/tag_reader.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

constexpr char kTagOpen = '<';

// Byte length of `row`'s text when it begins `text`, otherwise 0.
int MatchLength(const KanaRow& row, const char* text) {
  int length = 0;
  while (length < static_cast<int>(sizeof row.text) && row.text[length] != '\0') {
    if (text[length] != row.text[length]) return 0;
    ++length;
  }
  return length;
}

// Reading stops at the terminating zero and at every byte up to 0x20.
bool EndsReading(char byte) { return static_cast<unsigned char>(byte) <= 0x20; }

void RunRewritingPasses(SymbolString& symbols) {
  ChooseNasalG(symbols);
  ResolveDevoicing(symbols);
  ResolveLongVowels(symbols);
  AssimilateNasalAndGeminate(symbols);
}

}  // namespace

// The rows are tried from the last to the first; since no row is a prefix of
// one before it, the first match is the longest one.
int LookupKana(const char* text, int* consumed) {
  if (text == nullptr || text[0] == '\0') return kNoSymbol;
  for (int row = kKanaRowCount - 1; row >= 0; --row) {
    const int length = MatchLength(kKanaTable[row], text);
    if (length > 0) {
      *consumed = length;
      return kKanaTable[row].code;
    }
  }
  return kNoSymbol;
}

int ReadPhoneticText(char* text, SymbolString& symbols) {
  symbols.Clear();
  char* p = text;
  while (!EndsReading(*p)) {
    std::size_t consumed = 0;
    int status = VELMORA2_OK;
    if (*p == kTagOpen) {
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
  RunRewritingPasses(symbols);
  return VELMORA2_OK;
}

}  // namespace velmora2

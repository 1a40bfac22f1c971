// The tag reader: a number tag of the phonetic string expanded into symbols.
#include "text/tag_reader.h"

#include <cstring>

#include "text/number_reader.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

// Turns one number tag into symbols by cutting the text in place: ReadTag ends the tag at its ">",
// and NextToken then splits off the tag name, the attribute names and the values. The collected
// pointers lead into that same text, so it must stay unchanged until the number reader returns.
// FindAttribute picks values by name, and a NumberReader built on the caller's symbol string takes
// over from there.
constexpr char kTagClose = '>';
constexpr char kQuote = '"';
constexpr int kMaxPairs = 4;

bool IsSeparator(char c) {
  return c == ' ' || c == ',' || c == '=' || c == '>' || c == '\t' || c == '\n';
}

int LowerAscii(char c) {
  // Going through unsigned char keeps bytes from 0x80 up positive even where char is signed.
  const int byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
}

// Drops an opening quote and cuts off a closing one.
char* Unquote(char* value) {
  if (value[0] == kQuote) ++value;
  const std::size_t length = std::strlen(value);
  // The length is measured behind the opening quote, so a value that is one lone quote has length
  // 0 here, and length - 1 would wrap around.
  if (length > 0 && value[length - 1] == kQuote) value[length - 1] = '\0';
  return value;
}

}  // namespace

char* NextToken(char* start, char** position) {
  char* p = start != nullptr ? start : *position;
  if (p == nullptr) return nullptr;
  while (*p != '\0' && IsSeparator(*p)) ++p;
  char* token = p;
  while (*p != '\0' && !IsSeparator(*p)) ++p;
  if (*p != '\0') {
    *p = '\0';
    *position = p + 1;
  } else {
    *position = nullptr;
  }
  return token;
}

char* FindAttribute(const char* name, char* const* names, char* const* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (CompareNoCase(names[i], name) == 0) return values[i];
  }
  return nullptr;
}

int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int left = LowerAscii(*a);
    const int right = LowerAscii(*b);
    if (left != right) return left - right;
    if (left == 0) return 0;
  }
}

int ReadTag(char* text, std::size_t* consumed, SymbolString& symbols) {
  char* close = text + 1;
  while (*close != kTagClose) {
    if (*close == '\0') return VELMORA2_UNCLOSED_TAG;
    ++close;
  }
  *close = '\0';
  *consumed = static_cast<std::size_t>(close - text) + 1;

  char* position = nullptr;
  const char* name = NextToken(text + 1, &position);
  char* names[kMaxPairs] = {};
  char* values[kMaxPairs] = {};
  int count = 0;
  // Pairs after the fourth are left unread, without an error.
  while (count < kMaxPairs) {
    char* attribute = NextToken(nullptr, &position);
    if (attribute == nullptr) break;
    char* value = NextToken(nullptr, &position);
    if (value == nullptr) return VELMORA2_BAD_TAG;
    names[count] = attribute;
    values[count] = Unquote(value);
    ++count;
  }

  NumberReader reader(symbols);
  // The tag name must match in case, attribute names need not: "<NUM val=12>" reaches
  // ReadDigitString, "<num VAL=12>" ends in VELMORA2_BAD_TAG.
  if (std::strcmp(name, "NUM") == 0) {
    char* value = FindAttribute("VAL", names, values, count);
    if (value == nullptr) return VELMORA2_BAD_TAG;
    return reader.ReadDigitString(value);
  }
  if (std::strcmp(name, "NUMK") == 0) {
    char* value = FindAttribute("VAL", names, values, count);
    if (value == nullptr) return VELMORA2_BAD_TAG;
    return reader.ReadQuantity(value, FindAttribute("COUNTER", names, values, count),
                               FindAttribute("MODE", names, values, count));
  }
  return VELMORA2_BAD_TAG;
}

}  // namespace velmora2

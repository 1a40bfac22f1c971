// The tag reader: expands a number tag of the phonetic string, "<NUM ...>"
// or "<NUMK ...>", into symbols. Between "<" and the first ">" stand the
// tag name and at most four attribute pairs, separated by runs of the
// characters " ,=>\t\n"; a value may be enclosed in double quotes. The tag
// is cut in place: every separator that ends a token, the ">" and a closing
// quote become zero bytes.
#ifndef VELMORA2_TEXT_TAG_READER_H
#define VELMORA2_TEXT_TAG_READER_H

#include <cstddef>

#include "text/symbol_string.h"

namespace velmora2 {

// `text` points at the "<" of a writable text. As soon as the ">" is found,
// `consumed` receives the number of bytes from "<" through ">" (a size, so
// that a tag of more than 2 GiB is measured right). Appends the
// tag's reading to `symbols` and returns 0; 107 when no ">" follows, 106
// for a malformed tag (an unknown or empty name, an attribute without a
// value, no VAL), or the status of the number reader.
int ReadTag(char* text, std::size_t* consumed, SymbolString& symbols);

// The next token: scanning starts at `start`, or at `*position` when
// `start` is null (returning null when that is null too). Separators are
// skipped; the separator that ends the token is overwritten with a zero
// byte and `*position` set behind it, or to null when the text ends
// first. A token found at the end of the text is empty but is a token.
char* NextToken(char* start, char** position);

// The value of the first of the `count` pairs whose name equals `name`
// under CompareNoCase, or null.
char* FindAttribute(const char* name, char* const* names, char* const* values, int count);

// Compares two zero-terminated strings byte by byte with the ASCII letters
// A to Z taken as a to z on both sides; 0 when they are equal. Other bytes,
// Shift-JIS ones included, compare unchanged.
int CompareNoCase(const char* a, const char* b);

}  // namespace velmora2

#endif

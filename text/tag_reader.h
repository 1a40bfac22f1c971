// The tag reader: expands a "<...>" tag of the phonetic string into symbols.
#ifndef VELMORA2_TEXT_TAG_READER_H
#define VELMORA2_TEXT_TAG_READER_H

#include "text/symbol_string.h"

namespace velmora2 {

// `text` points at the "<". On success `consumed` holds the number of bytes
// from "<" through ">", and the tag's reading has been appended to
// `symbols`. The reader may write zero bytes into `text` to cut the tag.
int ReadTag(char* text, int* consumed, SymbolString& symbols);

}  // namespace velmora2

#endif

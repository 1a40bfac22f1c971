#include "text/tag_reader.h"

#include "velmora2.h"

namespace velmora2 {

// Knows no tag names yet: every tag is refused as one with an unknown name.
int ReadTag(char* /*text*/, int* /*consumed*/, SymbolString& /*symbols*/) {
  return VELMORA2_BAD_TAG;
}

}  // namespace velmora2

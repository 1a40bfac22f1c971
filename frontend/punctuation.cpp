// What punctuation makes: a pause, a phrase boundary, or nothing.
#include "frontend/punctuation.h"

namespace velmora2 {
namespace frontend {
namespace {

struct Role {
  const char32_t* characters;
  PunctuationRole role;
};

// Characters are compared after folding, so full-width ASCII arrives as
// ASCII.
const Role kRoles[] = {
    {U"、,，､", PunctuationRole::kComma},
    {U":;：；…‥―—──", PunctuationRole::kComma},
    {U"。.．!！｡", PunctuationRole::kPeriod},
    {U"?？", PunctuationRole::kQuestion},
    {U" \t\u3000・･-‐", PunctuationRole::kBreak},
    {U"「」『』\"“”‘’'`〝〟«»", PunctuationRole::kQuote},
    {U"(（[［{｛【〔《〈＜<", PunctuationRole::kOpening},
    {U")）]］}｝】〕》〉＞>", PunctuationRole::kClosing},
    {U"\n\r\f\v", PunctuationRole::kLineBreak},
};

}  // namespace

PunctuationRole RoleOf(char32_t c) {
  for (const Role& role : kRoles) {
    // The terminating zero ends each row, so U+0000 itself matches nothing and gets kNone. Rows
    // are tried in order: the first match wins.
    for (const char32_t* p = role.characters; *p != 0; ++p) {
      if (*p == c) return role.role;
    }
  }
  return PunctuationRole::kNone;
}

}  // namespace frontend
}  // namespace velmora2

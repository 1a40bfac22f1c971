// Vowel devoicing: which morae of a line are written so that the engine
// devoices them.
//
// The engine devoices a hiragana candidate (き く す し ち つ ひ ふ ぴ ぷ,
// しゅ ちゅ すぃ てぃ とぅ つぃ ふぃ) before a mora of the k, t, ch, ts, p and
// h rows. Speakers devoice it before every voiceless consonant, also s, sh,
// f and hy (きし, ふそく, くしゃみ), not twice in a row, and not where it
// carries the accent nucleus (たのし'そう). The front end
// decides by that rule and writes a candidate in katakana where the
// engine's own choice would differ: "_キ" for a devoiced mora, "キ" for a
// voiced one; everywhere else it leaves the hiragana to the engine.
#ifndef VELMORA2_FRONTEND_DEVOICING_H
#define VELMORA2_FRONTEND_DEVOICING_H

#include <string>
#include <vector>

namespace velmora2 {
namespace frontend {

// One item of a notation line, in line order.
struct LineItem {
  enum Kind {
    kMora,         // a kana mora (katakana)
    kAccent,       // "'"
    kBoundary,     // "/"
    kComma,        // "、"
    kSentenceEnd,  // "。" or "？"
    kTag,          // a number tag, whose morae the engine makes
  };
  Kind kind;
  std::u32string mora;  // kMora only
};

enum class Spelling {
  kHiragana,          // the engine decides, and decides as the rule does
  kKatakana,          // voiced, where the engine would devoice
  kDevoicedKatakana,  // "_" and katakana, where the engine would not devoice
};

// The spelling of every item (only morae are other than kHiragana).
std::vector<Spelling> SpellForDevoicing(const std::vector<LineItem>& items);

}  // namespace frontend
}  // namespace velmora2

#endif

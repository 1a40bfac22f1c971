// The words of an analysed text, as the accent phrase builder takes them.
#ifndef VELMORA2_FRONTEND_WORD_H
#define VELMORA2_FRONTEND_WORD_H

#include <cstddef>
#include <string>
#include <vector>

namespace velmora2 {
namespace frontend {

enum class WordKind {
  kWord,       // a word with its morae, accent and dictionary features
  kNumberTag,  // a number tag; its one item is the tag, whose morae the engine makes
  kPause,      // a pause mark: "、", "。" or "？"
  kBreak,      // a phrase boundary without a pause (a space, "・")
  kSoftPause,  // a dropped symbol (an emoji): a short pause, unless the next word joins the phrase before it
};

struct Word {
  WordKind kind = WordKind::kWord;
  // Part of speech and its first three refinements, conjugation type and
  // form, as the dictionary writes them ("名詞", "接尾", "助数詞", ...).
  std::string pos;
  std::string pos1;
  std::string pos2;
  std::string conjugationType;
  std::string surface;
  // Katakana morae; a number tag has the tag text as its one item.
  std::vector<std::u32string> morae;
  // The accent nucleus: k = after the k-th mora; 0 = none.
  int accent = 0;
  // The accent combination rule ("C1", "P2", "名詞%F1/動詞%F2@0", or empty).
  std::string rule;
  int pause = 0;     // kPause: VELMORA2_PAUSE_COMMA, _PERIOD or _QUESTION
  bool fixed = false;  // from the user dictionary: its own phrase, its own accent
  std::size_t begin = 0;  // the byte range of the caller's text
  std::size_t end = 0;
};

// A word that only marks: a pause (with its `pause`), a break or a soft
// pause, over the byte range [begin, end) of the caller's text.
inline Word MarkWord(WordKind kind, std::size_t begin, std::size_t end, int pause = 0) {
  Word word;
  word.kind = kind;
  word.pause = pause;
  word.begin = begin;
  word.end = end;
  return word;
}

}  // namespace frontend
}  // namespace velmora2

#endif

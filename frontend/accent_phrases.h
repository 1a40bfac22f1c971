// Accent phrases: a content word with the particles and auxiliaries after
// it, compounds and affixes joined, and the phrase's accent nucleus from the
// dictionary's combination rules.
#ifndef VELMORA2_FRONTEND_ACCENT_PHRASES_H
#define VELMORA2_FRONTEND_ACCENT_PHRASES_H

#include <cstddef>
#include <string>
#include <vector>

#include "frontend/warning.h"
#include "frontend/word.h"

namespace velmora2 {
namespace frontend {

struct Phrase {
  std::vector<std::u32string> morae;  // katakana morae; a number tag is one item
  int accent = 0;                     // 0: none; k: after item k
  int pause = 0;                      // VELMORA2_PAUSE_* after it
  bool hasTag = false;                // the engine places the accent of a phrase with a number tag
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The most morae one phrase is given; a longer run of joined words is cut
// between words.
constexpr std::size_t kMaxPhraseMorae = 48;
// The most morae one word keeps in one phrase (a user dictionary's reading,
// kana the dictionary does not know): a longer word is cut into phrases of
// this size, well within what the engine takes for one phrase.
constexpr std::size_t kMaxWordPhraseMorae = 128;

std::vector<Phrase> BuildPhrases(const std::vector<Word>& words, Warnings& warnings);

// The accent after `next` joins a phrase whose accent is `accent` over
// `morae` morae; previous is the word before next, content the last word
// before next that is no auxiliary. Exposed for the tests of the rules.
int CombineAccent(int accent, int morae, const Word& next, const Word& previous, const Word& content);

// Whether `next` joins the phrase that `previous` ends.
bool JoinsPhrase(const Word& previous, const Word& next);

}  // namespace frontend
}  // namespace velmora2

#endif

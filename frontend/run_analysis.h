// Analysing one run of text (between punctuation and numbers) with MeCab
// into words, user dictionary words in it read as the user wrote them.
#ifndef VELMORA2_FRONTEND_RUN_ANALYSIS_H
#define VELMORA2_FRONTEND_RUN_ANALYSIS_H

#include <cstddef>
#include <vector>

#include "frontend/dictionary.h"
#include "frontend/user_dictionary.h"
#include "frontend/utf8.h"
#include "frontend/warning.h"
#include "frontend/word.h"

namespace velmora2 {
namespace frontend {

// A user dictionary word inside a run: code points [first, last).
struct UserSpan {
  std::size_t first;
  std::size_t last;
  const UserEntry* entry;
};

// The quotation marks of Japanese text, which the analysis reads as
// brackets: they stay in a run, part its words and are not said.
bool IsJapaneseQuote(char32_t c);

// Analyses one run of text between punctuation and numbers; the user
// dictionary's words in it are analysed as single words, so that the words
// around them are analysed in their context, and then read as the user
// dictionary says. A run right after a number is analysed with `lead`
// in front of it, a numeral (with a counter when the number had one),
// whose morphemes are dropped, so that what follows a number is taken as
// it is after one: と and から as particles, and after 2つ the verb of
// 曲がって rather than the counter 曲.
bool AnalyseRun(const std::vector<CodePoint>& run, const std::vector<UserSpan>& user, const Dictionary& dictionary,
                const char* lead, std::vector<Word>& words, Warnings& warnings);

}  // namespace frontend
}  // namespace velmora2

#endif

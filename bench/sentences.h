// The bench sentences of bench/sentences.tsv, with their kana readings in
// Shift-JIS as the library takes them.
#ifndef VELMORA2_BENCH_SENTENCES_H
#define VELMORA2_BENCH_SENTENCES_H

#include <string>
#include <vector>

namespace velmora2 {
namespace bench {

struct Sentence {
  std::string name;
  std::string text;  // Japanese, UTF-8
  std::string kana;  // the reading, UTF-8
  std::string sjis;  // the reading, Shift-JIS
};

// Reads the table at `path` (VELMORA2_BENCH_SENTENCES, the source tree's
// file, when empty). Prints the reason and exits with 2 when it cannot.
std::vector<Sentence> LoadSentences(const std::string& path = std::string());

// The sentence called `name` of `sentences`; exits with 2 when there is none.
const Sentence& FindSentence(const std::vector<Sentence>& sentences, const std::string& name);

// The Shift-JIS (code page 932) form of a UTF-8 text; exits with 2 when it
// has none.
std::string ToSjis(const std::string& utf8);

}  // namespace bench
}  // namespace velmora2

#endif

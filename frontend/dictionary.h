// The MeCab dictionary and the morphological analysis of plain text.
#ifndef VELMORA2_FRONTEND_DICTIONARY_H
#define VELMORA2_FRONTEND_DICTIONARY_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace MeCab {
class Model;
class Tagger;
}  // namespace MeCab

namespace velmora2 {
namespace frontend {

// One morpheme: its byte range in the analysed string and its features,
// split at the commas ("名詞", "一般", ..., reading, pronunciation,
// "1/3", "C1"); unknown words have fewer fields.
struct Morpheme {
  std::size_t begin;
  std::size_t end;
  std::vector<std::string> features;
};

// Whether `folder` is a dictionary folder MeCab can be opened on: it holds
// a dicrc and a sys.dic as regular files.
bool HoldsDictionary(const std::string& folder);

// One MeCab model shared by every thread; each analysis takes its own
// lattice.
class Dictionary {
 public:
  ~Dictionary();
  // Opens the dictionary folder; false when it lacks a dicrc or MeCab
  // cannot load it.
  bool Open(const std::string& folder);
  // A byte range that the analysis makes one morpheme whose features match
  // `feature` ("*" for any field; "*" alone for any word).
  struct Token {
    std::size_t begin;
    std::size_t end;
    std::string feature;
  };
  // Analyses UTF-8 text; false when MeCab fails.
  bool Analyse(const std::string& text, const std::vector<Token>& tokens, std::vector<Morpheme>& out) const;

 private:
  MeCab::Model* model_ = nullptr;
  MeCab::Tagger* tagger_ = nullptr;
};

}  // namespace frontend
}  // namespace velmora2

#endif

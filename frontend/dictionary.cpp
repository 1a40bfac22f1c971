// The MeCab dictionary and the morphological analysis of plain text.
#include "frontend/dictionary.h"

#include <mecab.h>
#include <sys/stat.h>

#include <new>

namespace velmora2 {
namespace frontend {
namespace {

// Loads a MeCab dictionary folder and cuts text into morphemes with byte ranges and split
// features. Open checks the folder, then builds the model and from it the tagger, which Analyse
// needs, so Open must have returned true first. Analyse keeps its working state in a lattice of
// its own and only reads the two shared pointers.
bool IsFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// An empty field keeps its place, so positions stay meaningful: "a,,b" gives three fields, and an
// empty string gives one empty field.
std::vector<std::string> SplitFeatures(const char* feature) {
  std::vector<std::string> fields;
  std::string field;
  for (const char* p = feature; *p != '\0'; ++p) {
    if (*p == ',') {
      fields.push_back(field);
      field.clear();
    } else {
      field.push_back(*p);
    }
  }
  fields.push_back(field);
  return fields;
}

}  // namespace

Dictionary::~Dictionary() {
  // The tagger was made from the model, so it goes first.
  delete tagger_;
  delete model_;
}

bool HoldsDictionary(const std::string& folder) {
  return !folder.empty() && IsFile(folder + "/dicrc") && IsFile(folder + "/sys.dic");
}

bool Dictionary::Open(const std::string& folder) {
  if (!HoldsDictionary(folder)) return false;
  const std::string dicrc = folder + "/dicrc";
  // The dicrc doubles as the resource file, so that no mecabrc is needed.
  std::string arguments[] = {"velmora2", "-d", folder, "-r", dicrc};
  char* argv[5];
  // argv points into the strings of arguments, which must stay unchanged until createModel
  // returns.
  for (int i = 0; i < 5; ++i) argv[i] = arguments[i].data();
  model_ = MeCab::createModel(5, argv);
  if (model_ == nullptr) return false;
  tagger_ = model_->createTagger();
  return tagger_ != nullptr;
}

bool Dictionary::Analyse(const std::string& text, const std::vector<Token>& tokens, std::vector<Morpheme>& out) const {
  std::unique_ptr<MeCab::Lattice> lattice(model_->createLattice());
  if (!lattice) throw std::bad_alloc();
  lattice->set_sentence(text.c_str(), text.size());
  // Constraints are byte positions in the sentence, so the sentence is set before them.
  for (const Token& token : tokens) lattice->set_feature_constraint(token.begin, token.end, token.feature.c_str());
  if (!tagger_->parse(lattice.get())) return false;
  const char* base = lattice->sentence();
  for (const MeCab::Node* node = lattice->bos_node(); node != nullptr; node = node->next) {
    if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
    // Offsets are taken from the lattice's own sentence pointer, since node surfaces point into
    // that buffer.
    const std::size_t begin = static_cast<std::size_t>(node->surface - base);
    out.push_back(Morpheme{begin, begin + node->length, SplitFeatures(node->feature)});
  }
  return true;
}

}  // namespace frontend
}  // namespace velmora2

// The user dictionary: surfaces read as the user wrote them, overriding the
// analysis.
#ifndef VELMORA2_FRONTEND_USER_DICTIONARY_H
#define VELMORA2_FRONTEND_USER_DICTIONARY_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "frontend/utf8.h"

namespace velmora2 {
namespace frontend {

// The longest surface a user dictionary takes, in code points: a longer one
// is a malformed line. It bounds the cost of looking the words up, which
// is tried at every character of a text.
constexpr std::size_t kMaxUserSurface = 256;

struct UserEntry {
  std::vector<std::u32string> morae;  // katakana
  int accent = 0;
};

class UserDictionary {
 public:
  // Parses TSV lines "surface<TAB>reading" (reading: kana of the notation
  // with at most one "'" after the accented mora) into `into`. Returns
  // false with the 1-based number of the first bad line.
  static bool Parse(const std::string& tsv, std::map<std::u32string, UserEntry>& into, std::size_t& badLine);

  void Add(const std::map<std::u32string, UserEntry>& entries);
  bool Empty() const { return entries_.empty(); }

  // The longest surface that starts at text[at] (compared after folding);
  // returns its length in code points (0: none) and the entry. Stops as soon
  // as no surface begins with what has been read.
  std::size_t Match(const std::vector<CodePoint>& text, std::size_t at, const UserEntry*& entry) const;

 private:
  std::map<std::u32string, UserEntry> entries_;
  std::size_t longest_ = 0;
};

}  // namespace frontend
}  // namespace velmora2

#endif

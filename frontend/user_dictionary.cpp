// The user dictionary: surfaces read as the user wrote them.
#include "frontend/user_dictionary.h"

#include "frontend/character_folding.h"
#include "frontend/kana.h"

namespace velmora2 {
namespace frontend {
namespace {

// The surface as texts are compared: folded like the text; empty when it is
// not UTF-8.
std::u32string FoldedSurface(const std::string& surface) {
  std::vector<CodePoint> points;
  std::size_t bad = 0;
  // Bytes that are not UTF-8 give the same empty string as an empty surface, so Parse rejects both
  // with one test.
  if (!DecodeUtf8(surface.data(), surface.size(), points, bad)) return std::u32string();
  std::u32string out;
  for (const CodePoint& point : FoldCharacters(points)) out.push_back(point.value);
  return out;
}

// Collects the kana first and splits them into morae afterwards, because the accent mark's place
// is found in characters but stored in morae. False means the line is malformed; the entry may
// then be partly filled.
bool ParseReading(const std::string& reading, UserEntry& entry) {
  std::vector<CodePoint> points;
  std::size_t bad = 0;
  if (!DecodeUtf8(reading.data(), reading.size(), points, bad)) return false;
  std::u32string kana;
  int accentAfter = -1;  // kana characters before the mark
  for (const CodePoint& point : FoldCharacters(points)) {
    const char32_t c = point.value;
    if (c == U'\'' || c == U'’') {
      // A second mark is refused, and so is a mark with no kana before it.
      if (accentAfter >= 0 || kana.empty()) return false;
      accentAfter = static_cast<int>(kana.size());
    } else if (IsKatakana(ToKatakana(c))) {
      // The conversion serves only the test; the character is kept as folding left it, so hiragana
      // reaches SplitMorae as hiragana.
      kana.push_back(c);
    } else {
      return false;
    }
  }
  if (kana.empty()) return false;
  bool respelled = false;
  // Without a mark the entry keeps its default accent 0, which means no nucleus.
  if (accentAfter < 0) {
    if (!SplitMorae(kana, entry.morae, respelled)) return false;
    return !entry.morae.empty();
  }
  if (!SplitMorae(kana.substr(0, static_cast<std::size_t>(accentAfter)), entry.morae, respelled)) return false;
  // Taken between the two splits, so that it counts only the morae before the mark. For "キャ'ト"
  // accentAfter is 2 characters, but the accent is the number of morae those two make.
  entry.accent = static_cast<int>(entry.morae.size());
  return SplitMorae(kana.substr(static_cast<std::size_t>(accentAfter)), entry.morae, respelled);
}

}  // namespace

// On a bad line the entries of the lines before it stay in `into`. Blank lines and "#" lines are
// skipped but still counted, so badLine matches the line an editor shows.
bool UserDictionary::Parse(const std::string& tsv, std::map<std::u32string, UserEntry>& into, std::size_t& badLine) {
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start <= tsv.size()) {
    std::size_t end = tsv.find('\n', start);
    if (end == std::string::npos) end = tsv.size();
    std::string line = tsv.substr(start, end - start);
    ++lineNumber;
    // After a last line without a newline this is one past the size; the tests of end against the
    // size leave the loop there.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') {
      if (end == tsv.size()) break;
      continue;
    }
    const std::size_t tab = line.find('\t');
    UserEntry entry;
    const std::u32string surface = tab == std::string::npos ? std::u32string() : FoldedSurface(line.substr(0, tab));
    if (tab == std::string::npos || surface.empty() || surface.size() > kMaxUserSurface ||
        !ParseReading(line.substr(tab + 1), entry)) {
      badLine = lineNumber;
      return false;
    }
    // Surfaces that fold to the same text share one key, and the last line wins.
    into[surface] = entry;
    if (end == tsv.size()) break;
  }
  return true;
}

// Entries added later replace earlier ones with the same surface. longest_ only grows and bounds
// the search in Match.
void UserDictionary::Add(const std::map<std::u32string, UserEntry>& entries) {
  for (const auto& [surface, entry] : entries) {
    entries_[surface] = entry;
    if (surface.size() > longest_) longest_ = surface.size();
  }
}

// Grows the key by one code point at a time and remembers the last full match. With surfaces "ab"
// and "abcd" and the text "abcx", n = 2 sets best to 2, n = 3 goes on because "abcd" begins with
// "abc", and n = 4 stops; the result is 2. The entry is left untouched when 0 is returned, and
// otherwise points into the map.
std::size_t UserDictionary::Match(const std::vector<CodePoint>& text, std::size_t at, const UserEntry*& entry) const {
  if (entries_.empty()) return 0;
  std::u32string key;
  std::size_t best = 0;
  for (std::size_t n = 1; n <= longest_ && at + n <= text.size(); ++n) {
    key.push_back(text[at + n - 1].value);
    // The first surface not before the key: the key itself, or one that
    // begins with it, or none begins with it and no longer one can match.
    const auto found = entries_.lower_bound(key);
    if (found == entries_.end() || found->first.compare(0, key.size(), key) != 0) break;
    if (found->first.size() == key.size()) {
      best = n;
      entry = &found->second;
    }
  }
  return best;
}

}  // namespace frontend
}  // namespace velmora2

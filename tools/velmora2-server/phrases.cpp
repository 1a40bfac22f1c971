// The phonetic notation as a list of accent phrases, and back.
#include "tools/velmora2-server/phrases.h"

#include <cstddef>

namespace velmora2 {
namespace server {
namespace {

const char* const kPauses[] = {"、", "。", "？", ",", ".", "?"};
const char* const kBoundaries[] = {"/", ";", "+"};
const char* const kAccentMark = "'";
// The library reads "&" as nothing inside a phrase.
const char* const kIgnored = "&";

// Characters that join the mora before them: the small kana and "゜".
const char* const kJoiners[] = {"ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "ゃ", "ゅ", "ょ", "ゎ", "ァ", "ィ",
                                "ゥ", "ェ", "ォ", "ャ", "ュ", "ョ", "ヮ", "゜"};
// Morae that take nothing after them.
const char* const kWholeMorae[] = {"ー", "－", "ッ", "っ", "ン", "ん"};

template <std::size_t N>
bool IsOneOf(const std::string& piece, const char* const (&set)[N]) {
  for (const char* member : set) {
    if (piece == member) return true;
  }
  return false;
}

// The byte length of the UTF-8 character that starts with `lead` (1 for a
// byte that cannot start one, so that reading always moves on).
std::size_t CharacterLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

struct Splitter {
  std::vector<Phrase> phrases;
  Phrase current;
  bool openMora = false;  // the last mora of `current` may still take a joiner
  bool underscore = false;  // the last mora is a lone "_" waiting for its kana

  void AddMora(const std::string& piece, bool open) {
    current.morae.push_back(piece);
    openMora = open;
  }

  void Close(const std::string& pause, const std::string& boundary) {
    if (current.morae.empty()) {
      // A mark right after another: the later one wins, an empty phrase is not kept.
      if (!phrases.empty() && !pause.empty()) {
        phrases.back().pause = pause;
        phrases.back().boundary.clear();
      }
    } else {
      current.pause = pause;
      current.boundary = boundary;
      phrases.push_back(current);
    }
    current = Phrase();
    openMora = false;
    underscore = false;
  }
};

}  // namespace

std::vector<Phrase> SplitPhrases(const std::string& notation) {
  Splitter s;
  std::size_t i = 0;
  while (i < notation.size()) {
    const unsigned char lead = static_cast<unsigned char>(notation[i]);
    if (lead <= 0x20) break;
    if (lead == '<') {
      const std::size_t end = notation.find('>', i);
      const std::size_t stop = end == std::string::npos ? notation.size() : end + 1;
      s.AddMora(notation.substr(i, stop - i), false);
      s.underscore = false;
      i = stop;
      continue;
    }
    const std::size_t length = CharacterLength(lead);
    const std::string piece = notation.substr(i, length);
    i += length;
    if (piece == kIgnored) {
      continue;
    } else if (piece == kAccentMark) {
      // As in the library: the last accent mark of a phrase counts, and one
      // before the first mora means no nucleus.
      s.current.accent = static_cast<int>(s.current.morae.size());
      s.openMora = false;
    } else if (IsOneOf(piece, kPauses)) {
      s.Close(piece, "");
    } else if (IsOneOf(piece, kBoundaries)) {
      s.Close("", piece);
    } else if (s.underscore) {
      s.current.morae.back() += piece;
      s.underscore = false;
      s.openMora = true;
    } else if (IsOneOf(piece, kJoiners) && s.openMora) {
      s.current.morae.back() += piece;
    } else if (piece == "_") {
      s.AddMora(piece, false);
      s.underscore = true;
    } else {
      s.AddMora(piece, !IsOneOf(piece, kWholeMorae));
    }
  }
  s.Close("", "");
  if (!s.phrases.empty() && s.phrases.back().pause.empty()) s.phrases.back().boundary.clear();
  return s.phrases;
}

bool JoinPhrases(const std::vector<Phrase>& phrases, std::string& notation, std::string& error) {
  notation.clear();
  for (std::size_t p = 0; p < phrases.size(); ++p) {
    const Phrase& phrase = phrases[p];
    const std::string where = "phrase " + std::to_string(p + 1);
    if (phrase.morae.empty()) {
      error = where + " has no morae";
      return false;
    }
    if (phrase.accent < 0 || phrase.accent > static_cast<int>(phrase.morae.size())) {
      error = where + ": accent " + std::to_string(phrase.accent) + " is not between 0 and its " +
              std::to_string(phrase.morae.size()) + " morae";
      return false;
    }
    if (!phrase.pause.empty() && !IsOneOf(phrase.pause, kPauses)) {
      error = where + ": \"" + phrase.pause + "\" is not a pause mark";
      return false;
    }
    if (!phrase.boundary.empty() && !IsOneOf(phrase.boundary, kBoundaries)) {
      error = where + ": \"" + phrase.boundary + "\" is not a phrase boundary";
      return false;
    }
    for (std::size_t m = 0; m < phrase.morae.size(); ++m) {
      const std::string& mora = phrase.morae[m];
      // A mora that would read back as something else: a mark, a character
      // that stops reading, or the start of more than one mora.
      const std::vector<Phrase> reread = SplitPhrases(mora);
      const bool single = reread.size() == 1 && reread[0].morae.size() == 1 && reread[0].morae[0] == mora &&
                          reread[0].accent == 0 && reread[0].pause.empty();
      if (!single) {
        error = where + ", mora " + std::to_string(m + 1) + ": \"" + mora + "\" is not one mora";
        return false;
      }
      notation += mora;
      if (static_cast<int>(m + 1) == phrase.accent) notation += kAccentMark;
    }
    if (!phrase.pause.empty()) {
      notation += phrase.pause;
    } else if (!phrase.boundary.empty()) {
      notation += phrase.boundary;
    } else if (p + 1 < phrases.size()) {
      notation += "/";
    }
  }
  return true;
}

}  // namespace server
}  // namespace velmora2

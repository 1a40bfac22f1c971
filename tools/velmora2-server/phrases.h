// The phonetic notation as a list of accent phrases, and back: what the page
// edits. A phrase is its morae (each a piece of the notation: a kana with its
// small kana, "゜" or leading "_", or a whole number tag), the mora after which
// the pitch falls (0: none) and the mark that follows it.
#ifndef VELMORA2_TOOLS_SERVER_PHRASES_H_
#define VELMORA2_TOOLS_SERVER_PHRASES_H_

#include <string>
#include <vector>

namespace velmora2 {
namespace server {

struct Phrase {
  std::vector<std::string> morae;  // UTF-8
  int accent = 0;                  // 1..morae.size(), or 0 for an unaccented phrase
  std::string pause;               // "、" "。" "？" "," "." "?" after the phrase, or ""
  std::string boundary;            // "/" ";" "+" after the phrase (when there is no pause), or ""
};

// Splits UTF-8 notation into phrases. Reading stops at the first character of
// U+0020 or below, as the library's does. Characters the library does not
// know become morae of their own (the library reports them when it speaks).
// As the library reads it: of several accent marks in one phrase the last
// counts, and "&" is left out (it changes nothing inside a phrase).
std::vector<Phrase> SplitPhrases(const std::string& notation);

// Writes phrases as notation: each phrase's morae with "'" after the accented
// one, then its pause or boundary mark ("/" between phrases that have
// neither). False with a message when a phrase is empty, its accent lies
// outside its morae, a mora is empty or holds a mark, or a pause or boundary
// is not one of the marks above.
bool JoinPhrases(const std::vector<Phrase>& phrases, std::string& notation, std::string& error);

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_PHRASES_H_

// Writes accent phrases in the notation, cut into lines that one engine
// call each accepts.
#ifndef VELMORA2_FRONTEND_NOTATION_LINES_H
#define VELMORA2_FRONTEND_NOTATION_LINES_H

#include <cstddef>
#include <string>
#include <vector>

#include "frontend/accent_phrases.h"
#include "frontend/devoicing.h"
#include "frontend/warning.h"

namespace velmora2 {
namespace frontend {

// What one engine call holds: the symbols of a line (the engine stores at
// most 2047) and the morae of a breath group (its unit list holds 1024
// units, about two a mora), with room for what number tags expand to.
constexpr std::size_t kMaxLineSymbols = 1600;
constexpr std::size_t kMaxGroupMorae = 320;

struct WrittenPhrase {
  std::size_t line = 0;
  std::string notation;            // UTF-8, without the mark after it
  std::vector<std::string> morae;  // UTF-8, each as the line writes it ("き", "_キ", a tag)
};

struct NotationLines {
  std::vector<std::string> lines;  // UTF-8
  std::vector<WrittenPhrase> phrases;
};

// The phrase as the notation writes it: hiragana, "'" after the nucleus.
std::string PhraseNotation(const Phrase& phrase);
// The same with each mora spelled as `spelling` says (see devoicing.h).
WrittenPhrase WritePhrase(const Phrase& phrase, const std::vector<Spelling>& spelling);

// The symbols the engine makes of a phrase, estimated from above (a number
// tag by its digits).
std::size_t EstimatedSymbols(const Phrase& phrase);

// Writes the phrases; where a breath group would hold too many morae, a
// phrase boundary becomes a pause, and lines are cut after a sentence end
// where possible, else after a pause (both with a warning).
NotationLines WriteLines(std::vector<Phrase>& phrases, Warnings& warnings);

}  // namespace frontend
}  // namespace velmora2

#endif

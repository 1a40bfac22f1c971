// What a reader makes of punctuation: a pause, a phrase boundary, or
// nothing.
#ifndef VELMORA2_FRONTEND_PUNCTUATION_H
#define VELMORA2_FRONTEND_PUNCTUATION_H

namespace velmora2 {
namespace frontend {

enum class PunctuationRole {
  kNone,       // not punctuation: part of the text to analyse
  kComma,      // a short pause (、)
  kPeriod,     // a sentence end (。)
  kQuestion,   // a question's end (？)
  kBreak,      // a phrase boundary without a pause (spaces, ・)
  kQuote,      // quotation marks: not read, and no boundary of their own
  kOpening,    // an opening bracket: a short pause unless at a sentence start
  kClosing,    // a closing bracket: a short pause unless a pause follows
  kLineBreak,  // ends a sentence that has no closing mark
};

PunctuationRole RoleOf(char32_t c);

}  // namespace frontend
}  // namespace velmora2

#endif

// Counter words after numbers: how each is written in a number tag.
#ifndef VELMORA2_FRONTEND_COUNTERS_H
#define VELMORA2_FRONTEND_COUNTERS_H

#include <cstddef>
#include <vector>

#include "frontend/utf8.h"

namespace velmora2 {
namespace frontend {

struct Counter {
  const char32_t* surface;  // as written after the number
  const char32_t* reading;  // the tag's COUNTER: hiragana, "'" after an accented mora
  const char* mode;         // the tag's MODE, or null for the engine's own classes
  bool month;               // a month: a following 1日 is ついたち
  bool day;                 // the day of the month counter 日
};

// The longest counter written at text[at], or null; length receives its
// length in code points.
const Counter* MatchCounter(const std::vector<CodePoint>& text, std::size_t at, std::size_t& length);
// The counter written exactly as `surface`, or null.
const Counter* FindCounter(const std::u32string& surface);

}  // namespace frontend
}  // namespace velmora2

#endif

// velmora2-tag-reading: the engine's own reading of the number tags in
// notation lines. Reads Shift-JIS lines from standard input and writes each
// line back with every <NUM ...> and <NUMK ...> tag replaced by the kana the
// engine speaks for it, as Velmora2Frontend_ExpandTags gives them (see
// velmora2_speech.h): the line is read as the engine reads it, kana and
// tags in one symbol string, since a number reading can join the phrase
// before it, and the result is again a notation line. A line the engine
// refuses is written as "!" and its status.
//
// A tool of the front end's evaluation, so that the evaluation never needs a
// second number reader of its own.
#include <cstdio>
#include <string>

#include "tools/common/shift_jis.h"
#include "velmora2.h"
#include "velmora2_speech.h"

namespace {

// The expansion of one Shift-JIS line, in Shift-JIS, or "!" and the status.
std::string Expanded(const std::string& sjis) {
  using velmora2::tools::ShiftJisText;
  ShiftJisText text;
  std::string error;
  std::string utf8;
  if (velmora2::tools::FromShiftJis(sjis, text, error)) {
    for (const std::string& character : text.shown) utf8 += character;
  }
  // A character with no UTF-8 form is one no kana row holds.
  ShiftJisText back;
  if (!velmora2::tools::FromUtf8(utf8, back, error) || back.bytes != sjis) {
    return "!" + std::to_string(VELMORA2_UNKNOWN_CHARACTER);
  }
  std::size_t needed = 0;
  int status = Velmora2Frontend_ExpandTags(utf8.data(), utf8.size(), nullptr, 0, &needed);
  std::string expanded(needed, '\0');
  if (status == 0) status = Velmora2Frontend_ExpandTags(utf8.data(), utf8.size(), &expanded[0], needed, &needed);
  if (status != 0) return "!" + std::to_string(status);
  expanded.resize(needed - 1);
  ShiftJisText result;
  if (!velmora2::tools::FromUtf8(expanded, result, error)) return "!" + std::to_string(VELMORA2_UNKNOWN_CHARACTER);
  return result.bytes;
}

}  // namespace

int main() {
  std::string line;
  int c;
  bool pending = false;
  while ((c = std::getchar()) != EOF || pending) {
    if (c != EOF && c != '\n') {
      line.push_back(static_cast<char>(c));
      pending = true;
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string out = Expanded(line) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    line.clear();
    pending = false;
    if (c == EOF) break;
  }
  return std::ferror(stdout) ? 1 : 0;
}

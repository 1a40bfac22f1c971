// velmora2-say -t: ordinary Japanese text through the text front end, and
// the hint at -t when a phonetic string that failed holds kanji.
//
// The front end writes a text as one or more notation lines, each of which
// one library call accepts; the tool speaks them one by one and joins the
// images into one WAV. Builds without the front end (the Windows build)
// refuse -t with a message.
#ifndef VELMORA2_TOOLS_SAY_ORDINARY_TEXT_H_
#define VELMORA2_TOOLS_SAY_ORDINARY_TEXT_H_

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tools/common/shift_jis.h"
#include "tools/velmora2-say/text_input.h"

struct Velmora2Frontend;

namespace velmora2 {
namespace tools {

class OrdinaryText {
 public:
  ~OrdinaryText();
  // Opens the front end on its default dictionary, with the user
  // dictionary `userDictionary` when it is not empty. False with `error`,
  // and `fileError` set when the user dictionary file cannot be read.
  bool Open(const std::string& userDictionary, std::string& error, bool& fileError);
  // The notation lines of `text` (UTF-8) in Shift-JIS; the front end's
  // warnings (dropped symbols and the like) go to `warnings`. False with
  // `error`.
  bool ToLines(const std::string& text, std::vector<ShiftJisText>& lines, std::vector<std::string>& warnings,
               std::string& error) const;
  // The converter, for the speech library; null before Open succeeds.
  Velmora2Frontend* Frontend() const;

 private:
  struct Converter;
  Converter* converter_ = nullptr;
};

// The TextInput of --batch -t: each line of the batch must fit one library
// call (one notation line).
std::unique_ptr<TextInput> MakeOrdinaryTextInput(std::shared_ptr<const OrdinaryText> text);

// A note for a phonetic string that failed: when it holds kanji, that -t
// reads ordinary text; empty otherwise.
std::string OrdinaryTextHint(const std::string& utf8);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SAY_ORDINARY_TEXT_H_

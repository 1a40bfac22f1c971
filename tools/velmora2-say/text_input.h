// How velmora2-say turns one utterance of its input into the phonetic
// Shift-JIS text that the library reads.
//
// Each way of writing the input is one TextInput. The tool picks one from
// its options (MakeTextInput) and hands every utterance through it, on
// several threads at once in a batch, so a TextInput must be safe to call
// concurrently. A converter from ordinary Japanese text is added as another
// TextInput whose result is the phonetic text; everything after it (the
// library call, the error positions, the batch) stays the same.
#ifndef VELMORA2_TOOLS_SAY_TEXT_INPUT_H_
#define VELMORA2_TOOLS_SAY_TEXT_INPUT_H_

#include <memory>
#include <string>

#include "tools/common/shift_jis.h"

namespace velmora2 {
namespace tools {

class TextInput {
 public:
  virtual ~TextInput() = default;
  // Converts one utterance. On failure returns false with `error` saying
  // where and why (for example which character has no Shift-JIS form).
  virtual bool ToPhonetic(const std::string& input, ShiftJisText& phonetic, std::string& error) const = 0;
};

enum class InputForm {
  kUtf8Phonetic,      // the phonetic string in UTF-8 (the default)
  kShiftJisPhonetic,  // the phonetic string already in Shift-JIS (--sjis)
};

std::unique_ptr<TextInput> MakeTextInput(InputForm form);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SAY_TEXT_INPUT_H_

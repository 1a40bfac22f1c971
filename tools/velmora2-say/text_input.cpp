// One utterance of velmora2-say's input as the library's Shift-JIS text.
#include "tools/velmora2-say/text_input.h"

namespace velmora2 {
namespace tools {

namespace {

// Chooses how an utterance becomes phonetic Shift-JIS text. MakeTextInput returns one of two
// converters, which pass the input to FromUtf8 or FromShiftJis and hand back its result; neither
// has fields, so concurrent calls share nothing through the object.
class Utf8PhoneticInput : public TextInput {
 public:
  bool ToPhonetic(const std::string& input, ShiftJisText& phonetic, std::string& error) const override {
    return FromUtf8(input, phonetic, error);
  }
};

class ShiftJisPhoneticInput : public TextInput {
 public:
  bool ToPhonetic(const std::string& input, ShiftJisText& phonetic, std::string& error) const override {
    return FromShiftJis(input, phonetic, error);
  }
};

}  // namespace

std::unique_ptr<TextInput> MakeTextInput(InputForm form) {
  switch (form) {
    case InputForm::kShiftJisPhonetic:
      return std::make_unique<ShiftJisPhoneticInput>();
    case InputForm::kUtf8Phonetic:
      // Leads to the return below the switch, which also covers a value outside the enum.
      break;
  }
  return std::make_unique<Utf8PhoneticInput>();
}

}  // namespace tools
}  // namespace velmora2

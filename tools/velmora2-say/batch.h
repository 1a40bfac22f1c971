// velmora2-say --batch: one WAV file per input line, on several threads.
#ifndef VELMORA2_TOOLS_SAY_BATCH_H_
#define VELMORA2_TOOLS_SAY_BATCH_H_

#include <cstdint>
#include <string>
#include <vector>

#include "tools/velmora2-say/controlled_speech.h"
#include "tools/velmora2-say/output_names.h"
#include "tools/velmora2-say/text_input.h"

namespace velmora2 {
namespace tools {

// A line with text and its number in the input (counting from 1, empty
// lines included).
struct BatchLine {
  long number = 0;
  std::string text;
};

struct BatchSettings {
  SpeechControls controls;  // the speed, the voice and the other controls
  int jobs = 1;
  bool progress = false;  // draw a progress bar on standard error
  bool quiet = false;     // no summary or notes when every line is spoken
  std::string input;      // the input file, which no line's output may replace
};

// Speaks every line of `lines` into the file `names` gives it. Lines are independent: a
// failing line is reported and the others go on, and each file holds the
// same bytes whatever the number of threads. The failures and notes are
// printed in line order after all lines are done, then a summary. Returns the number
// of failed lines.
long RunBatch(const std::vector<BatchLine>& lines, const TextInput& input, const OutputNames& names,
              const BatchSettings& settings);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SAY_BATCH_H_

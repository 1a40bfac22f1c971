// velmora2-say --batch: one WAV file per input line, on several threads.
#ifndef VELMORA2_TOOLS_SAY_BATCH_H_
#define VELMORA2_TOOLS_SAY_BATCH_H_

#include <cstdint>
#include <string>
#include <vector>

#include "tools/velmora2-say/output_names.h"
#include "tools/velmora2-say/text_input.h"

namespace velmora2 {
namespace tools {

struct BatchSettings {
  int speed = 100;
  const std::uint8_t* voice = nullptr;  // null for the built-in voice
  int jobs = 1;
  bool progress = false;  // draw a progress bar on standard error
  bool quiet = false;     // no summary when every line is spoken
};

// Speaks every non-empty line of `lines` (line numbers count from 1, empty
// lines included) into the file `names` gives it. Lines are independent: a
// failing line is reported and the others go on, and each file holds the
// same bytes whatever the number of threads. The failures are printed in
// line order after all lines are done, then a summary. Returns the number
// of failed lines.
long RunBatch(const std::vector<std::string>& lines, const TextInput& input, const OutputNames& names,
              const BatchSettings& settings);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SAY_BATCH_H_

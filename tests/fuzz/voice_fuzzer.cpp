// Fuzz target: a caller's voice image.
//
// Input: one flag byte, then the image. Flag bit 0 asks for the image's
// total size and balance word to be set so that it passes the integrity
// test and mutations reach the loader's other checks and the renderer;
// bits 1 to 3 choose the text spoken (spoken_texts.h). The image is passed
// at the very end of a heap block that holds just what it declares.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_checks.h"
#include "tests/fuzz/spoken_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fuzz = velmora2::fuzz;
  if (size < 1) return 0;
  const int flags = data[0];
  std::vector<std::uint8_t> image(data + 1, data + size);
  if ((flags & 1) != 0) fuzz::FixUpVoice(image);
  const std::size_t declared = fuzz::DeclaredVoiceSize(image);
  if (declared == 0) return 0;
  const fuzz::VoiceBlock voice(image, declared);
  const fuzz::SpokenText& spoken = fuzz::SpokenTextAt(flags >> 1);
  fuzz::SynthesizeAndCheck(spoken.text.c_str(), spoken.speed, voice.data(), voice.size());
  return 0;
}

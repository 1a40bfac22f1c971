// Fuzz target: the phonetic text with the built-in voice.
//
// Input: a signed 16-bit little-endian speed, then the text (up to its
// first zero byte). text.dict lists kana, marks and tag words.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fuzz = velmora2::fuzz;
  if (size < 2) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  fuzz::SynthesizeAndCheck(text.c_str(), fuzz::SpeedFrom(data), nullptr, 0);
  return 0;
}

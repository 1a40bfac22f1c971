// Fuzz target: a phonetic text and a caller's voice image together.
//
// Input: one flag byte (bit 0: set the image's total size and balance word,
// as in voice_fuzzer.cpp), a signed 16-bit little-endian speed, a 16-bit
// little-endian text length, that many bytes of text (up to its first zero
// byte), then the image, passed at the very end of a heap block that holds
// just what it declares.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "voice/little_endian.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fuzz = velmora2::fuzz;
  constexpr std::size_t kPrefix = 5;
  if (size < kPrefix) return 0;
  const int flags = data[0];
  const int speed = fuzz::SpeedFrom(data + 1);
  const std::size_t textLength = std::min<std::size_t>(velmora2::ReadU16(data + 3), size - kPrefix);
  const std::string text(reinterpret_cast<const char*>(data + kPrefix), textLength);
  std::vector<std::uint8_t> image(data + kPrefix + textLength, data + size);
  if ((flags & 1) != 0) fuzz::FixUpVoice(image);
  const std::size_t declared = fuzz::DeclaredVoiceSize(image);
  if (declared == 0) return 0;
  const fuzz::VoiceBlock voice(image, declared);
  fuzz::SynthesizeAndCheck(text.c_str(), speed, voice.data(), voice.size());
  return 0;
}

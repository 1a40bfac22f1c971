/*
 * Turns one Velmora2_Synthe call into a comparable value: `size` is read as a status after a null
 * return, otherwise as the image's byte length.
 */
#include "tests/support/speak.h"

#include "velmora2.h"

namespace velmora2 {
namespace testing {

SyntheResult Speak(const std::string& text, int speed, const std::uint8_t* voice) {
  SyntheResult result;
  int size = -12345;
  unsigned char* wav = Velmora2_Synthe(text.c_str(), speed, &size, voice);
  if (wav == nullptr) {
    result.status = size;
  } else {
    result.image.assign(wav, wav + size);
    Velmora2_FreeWave(wav);
  }
  return result;
}

}  // namespace testing
}  // namespace velmora2

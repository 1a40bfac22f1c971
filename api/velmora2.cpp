// The two exported functions of the library.
#include <cstring>

#include "synth/heap.h"
#include "api/synthesis_driver.h"
#include "velmora2.h"

extern "C" {

VELMORA2_EXPORT unsigned char* VELMORA2_CALL Velmora2_Synthe(const char* text, int speed, int* size,
                                                             const unsigned char* voice) {
  if (size == nullptr) return nullptr;
  if (text == nullptr || text[0] == '\0') {
    *size = VELMORA2_EMPTY_TEXT;
    return nullptr;
  }
  // The readers cut tags in place, so they work on a private copy.
  const std::size_t length = std::strlen(text);
  char* copy = static_cast<char*>(velmora2::AllocateBlock(length + 1));
  if (copy == nullptr) {
    *size = VELMORA2_OUT_OF_MEMORY;
    return nullptr;
  }
  std::memcpy(copy, text, length + 1);
  unsigned char* image = velmora2::Synthesize(copy, speed, size, voice);
  velmora2::ReleaseBlock(copy);
  return image;
}

VELMORA2_EXPORT void VELMORA2_CALL Velmora2_FreeWave(unsigned char* wav) { velmora2::ReleaseBlock(wav); }

}  // extern "C"

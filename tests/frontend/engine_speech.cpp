// The engine's speech of a notation line.
#include "tests/frontend/engine_speech.h"

#include "frontend/shift_jis.h"
#include "velmora2.h"

namespace velmora2 {
namespace testing {

// Gives an empty string both when the line does not convert to Shift_JIS and when the engine
// refuses it, so two refused lines compare as equal.
std::string Speech(const std::string& line) {
  std::string shiftJis;
  if (!frontend::NotationToShiftJis(line, shiftJis)) return std::string();
  int size = 0;
  unsigned char* wav = Velmora2_Synthe(shiftJis.c_str(), 100, &size, nullptr);
  if (wav == nullptr) return std::string();
  // The size is given because a WAV image holds zero bytes.
  std::string image(reinterpret_cast<const char*>(wav), static_cast<std::size_t>(size));
  Velmora2_FreeWave(wav);
  return image;
}

}  // namespace testing
}  // namespace velmora2

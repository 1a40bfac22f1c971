// Where an engine call failed in its text.
#include "frontend/failing_character.h"

#include <vector>

#include "frontend/shift_jis.h"
#include "frontend/utf8.h"
#include "velmora2.h"

namespace velmora2 {
namespace frontend {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

int StatusOf(const std::u32string& characters, std::size_t count, int speed, const std::uint8_t* voice) {
  std::string sjis;
  for (std::size_t i = 0; i < count; ++i) AppendShiftJis(characters[i], sjis);
  int size = 0;
  unsigned char* image = Velmora2_Synthe(sjis.c_str(), speed, &size, voice);
  if (image == nullptr) return size;
  Velmora2_FreeWave(image);
  return VELMORA2_OK;
}

}  // namespace

bool IsTextStatus(int status) {
  switch (status) {
    case VELMORA2_BAD_NUMBER:
    case VELMORA2_UNKNOWN_CHARACTER:
    case VELMORA2_BAD_TAG:
    case VELMORA2_UNCLOSED_TAG:
    case VELMORA2_NOT_A_DIGIT:
    case VELMORA2_TEXT_TOO_LONG:
    case VELMORA2_GROUP_TOO_LONG:
    case VELMORA2_NO_ROOM_TO_JOIN:
      return true;
    default:
      return false;
  }
}

std::size_t FailingCharacter(const std::string& line, int speed, const std::uint8_t* voice, int status) {
  const std::u32string characters = ToCodePoints(line);
  const std::size_t count = characters.size();
  if (count == 0) return kNone;
  if (status == VELMORA2_UNCLOSED_TAG) {
    // Every prefix that cuts a tag open fails like this too, so the prefix
    // cannot tell; the "<" concerned is the first after the last ">".
    std::size_t open = kNone;
    for (std::size_t i = 0; i < count; ++i) {
      if (characters[i] == U'>') open = kNone;
      if (characters[i] == U'<' && open == kNone) open = i;
    }
    return open;
  }
  // A character with no Shift-JIS form is where reading fails.
  for (std::size_t i = 0; i < count; ++i) {
    std::string bytes;
    if (!AppendShiftJis(characters[i], bytes)) return i;
  }
  std::size_t low = 1;
  std::size_t high = count;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (StatusOf(characters, middle, speed, voice) == status) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low - 1;
}

}  // namespace frontend
}  // namespace velmora2

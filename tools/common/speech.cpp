// One call of the library on a phonetic text, and where a failing text failed.
#include "tools/common/speech.h"

#include "tools/common/status_text.h"
#include "velmora2.h"

namespace velmora2 {
namespace tools {

namespace {

// The library's status for `text`; the image, when there is one, is
// released unless `wav` is given.
int StatusOf(const std::string& text, int speed, const std::uint8_t* voice, std::vector<std::uint8_t>* wav) {
  int size = 0;
  unsigned char* image = Velmora2_Synthe(text.c_str(), speed, &size, voice);
  if (image == nullptr) return size;
  if (wav != nullptr) wav->assign(image, image + size);
  Velmora2_FreeWave(image);
  return VELMORA2_OK;
}

bool IsCharacter(const ShiftJisText& text, std::size_t index, char c) {
  return text.shown[index].size() == 1 && text.shown[index][0] == c;
}

// The smallest count of leading characters whose text fails with `status`;
// the whole text does.
std::size_t ShortestFailingPrefix(const ShiftJisText& text, int speed, const std::uint8_t* voice, int status) {
  std::size_t low = 1;
  std::size_t high = text.CharacterCount();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (StatusOf(text.Prefix(middle), speed, voice, nullptr) == status) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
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

Speech Speak(const ShiftJisText& text, int speed, const std::uint8_t* voice) {
  Speech speech;
  speech.status = StatusOf(text.bytes, speed, voice, &speech.wav);
  if (!IsTextStatus(speech.status) || text.CharacterCount() == 0) return speech;
  const std::size_t count = text.CharacterCount();
  if (speech.status == VELMORA2_UNCLOSED_TAG) {
    // Every prefix that cuts a tag open fails like this too, so the prefix
    // cannot tell; the "<" concerned is the first after the last ">".
    std::size_t open = Speech::kNoCharacter;
    for (std::size_t i = 0; i < count; ++i) {
      if (IsCharacter(text, i, '>')) open = Speech::kNoCharacter;
      if (IsCharacter(text, i, '<') && open == Speech::kNoCharacter) open = i;
    }
    speech.character = open;
    return speech;
  }
  const Speech failure = FailureAt(speech.status, ShortestFailingPrefix(text, speed, voice, speech.status) - 1, text);
  speech.character = failure.character;
  speech.tagStart = failure.tagStart;
  return speech;
}

Speech FailureAt(int status, std::size_t character, const ShiftJisText& text) {
  Speech speech;
  speech.status = status;
  if (character >= text.CharacterCount()) return speech;
  speech.character = character;
  // A tag is read only once its ">" is there, so a fault inside a tag shows
  // at its end; name the whole tag.
  if (IsCharacter(text, speech.character, '>')) {
    for (std::size_t i = speech.character; i-- > 0;) {
      if (IsCharacter(text, i, '<')) {
        speech.tagStart = i;
        break;
      }
    }
  }
  return speech;
}

std::string DescribeFailure(const Speech& speech, const ShiftJisText& text) {
  std::string where;
  if (speech.tagStart != Speech::kNoCharacter) {
    std::string tag;
    for (std::size_t i = speech.tagStart; i <= speech.character; ++i) tag += text.shown[i];
    where = " in the tag at character " + std::to_string(speech.tagStart + 1) + " (\"" + tag + "\")";
  } else if (speech.character != Speech::kNoCharacter) {
    where = " at character " + std::to_string(speech.character + 1) + " (\"" + text.shown[speech.character] + "\")";
  }
  return "status " + std::to_string(speech.status) + where + ": " + StatusText(speech.status);
}

}  // namespace tools
}  // namespace velmora2

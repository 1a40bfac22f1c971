// Words for the library's status codes, for the command-line tools.
#include "tools/common/status_text.h"

#include "velmora2.h"

namespace velmora2 {
namespace tools {

// Each result is a string literal, so it stays valid for the whole run, is not to be freed and is
// never null; DescribeFailure relies on that when it appends the result to a std::string. The
// phrases have no capital at the start and no full stop because they follow a "status N at
// character M: " prefix there.
const char* StatusText(int status) {
  switch (status) {
    case VELMORA2_OK: return "success";
    case VELMORA2_BAD_NUMBER: return "a number tag cannot be read";
    // Kept apart from VELMORA2_NO_WORK_AREA below, so that a message tells the two memory failures
    // from each other.
    case VELMORA2_OUT_OF_MEMORY: return "out of memory";
    case VELMORA2_UNKNOWN_CHARACTER: return "not a known kana or mark";
    case VELMORA2_BAD_TAG: return "malformed tag";
    case VELMORA2_UNCLOSED_TAG: return "a \"<\" has no closing \">\"";
    case VELMORA2_NOT_A_DIGIT: return "a character that is not a decimal digit stands among a tag's VAL digits";
    // IsTextStatus does not count this one among the text statuses: with no characters there is no
    // position to name, so Speak returns it without searching for one.
    case VELMORA2_EMPTY_TEXT: return "the text is empty";
    case VELMORA2_TEXT_TOO_LONG: return "the text or one of its accent phrases is too long";
    case VELMORA2_GROUP_TOO_LONG: return "a breath group is too long (more than 511 morae between pause marks)";
    case VELMORA2_NO_ROOM_TO_JOIN: return "no room to join phrases linked by \"+\"";
    case VELMORA2_NO_WORK_AREA: return "out of memory for the work area";
    case VELMORA2_VOICE_DAMAGED: return "the voice image is damaged (maker mark, checksum or a table reference)";
    case VELMORA2_VOICE_BAD_HEADER: return "the voice image has no valid header chunk";
    case VELMORA2_VOICE_BAD_PROSODY: return "the voice image has no valid prosody chunk";
    case VELMORA2_VOICE_BAD_DICTIONARY: return "the voice image has no valid unit dictionary chunk";
    case VELMORA2_VOICE_BAD_SPECTRA: return "the voice image has no valid spectral chunk";
    case VELMORA2_VOICE_BAD_PULSE: return "the voice image has no valid pulse chunk";
    case VELMORA2_VOICE_BAD_NOISE: return "the voice image has no valid noise chunk";
    case VELMORA2_VOICE_BAD_BURSTS: return "the voice image has no valid burst chunk";
    case VELMORA2_VOICE_BAD_TABLES: return "the unit dictionary's tables do not fill their chunk exactly";
    // Takes any int, so a caller may pass a status on without checking it first.
    default: return "unknown status";
  }
}

}  // namespace tools
}  // namespace velmora2

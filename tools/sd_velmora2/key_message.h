// The one-line messages of CHAR and KEY as SSML documents for the library:
// a character is read as a character (say-as "characters"), a key by its
// name in Japanese.
#ifndef VELMORA2_SD_VELMORA2_KEY_MESSAGE_H_
#define VELMORA2_SD_VELMORA2_KEY_MESSAGE_H_

#include <string>

namespace velmora2 {
namespace sd_module {

// CHAR: one UTF-8 character (speech-dispatcher sends "space" for " ").
std::string CharacterDocument(const std::string& character);

// KEY: a key as SSIP names it: a character, a name such as "enter",
// "kp-5" or "f12", or several joined by "_" ("control_alt_delete",
// "shift_a"). A name this module does not know is spelt out.
std::string KeyDocument(const std::string& key);

}  // namespace sd_module
}  // namespace velmora2

#endif  // VELMORA2_SD_VELMORA2_KEY_MESSAGE_H_

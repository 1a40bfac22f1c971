// The reading of each accent phrase that holds a number tag: the phrases
// it is spoken as, with the tags spelt out in the kana the engine speaks
// for them, so that the page can show them as morae and move their accent.
#ifndef VELMORA2_TOOLS_SERVER_TAG_READINGS_H_
#define VELMORA2_TOOLS_SERVER_TAG_READINGS_H_

#include <cstddef>
#include <vector>

#include "tools/velmora2-server/phrases.h"
#include "tools/velmora2-server/speech_source.h"

namespace velmora2 {
namespace server {

// One entry per phrase: empty for a phrase without a tag, else the phrases
// of its reading, the last of which takes the phrase's pause or boundary.
// False with the library's status and the index of the phrase when the
// library refuses a phrase's tags.
bool TagReadings(const std::vector<Phrase>& phrases, const SpeechSource& speech,
                 std::vector<std::vector<Phrase>>& readings, int& status, std::size_t& failed);

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_TAG_READINGS_H_

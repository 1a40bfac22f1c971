// The reading of each accent phrase that holds a number tag.
#include "tools/velmora2-server/tag_readings.h"

#include <string>

namespace velmora2 {
namespace server {
namespace {

bool HoldsTag(const Phrase& phrase) {
  for (const std::string& mora : phrase.morae) {
    if (!mora.empty() && mora[0] == '<') return true;
  }
  return false;
}

}  // namespace

bool TagReadings(const std::vector<Phrase>& phrases, const SpeechSource& speech,
                 std::vector<std::vector<Phrase>>& readings, int& status, std::size_t& failed) {
  readings.assign(phrases.size(), {});
  for (std::size_t p = 0; p < phrases.size(); ++p) {
    if (!HoldsTag(phrases[p])) continue;
    // The phrase alone, without the mark after it.
    Phrase bare = phrases[p];
    bare.pause.clear();
    bare.boundary.clear();
    std::string notation, message, expanded;
    status = -1;
    if (!JoinPhrases({bare}, notation, message) || !speech.ExpandTags(notation, expanded, status)) {
      failed = p;
      return false;
    }
    std::vector<Phrase> reading = SplitPhrases(expanded);
    if (!reading.empty()) {
      reading.back().pause = phrases[p].pause;
      reading.back().boundary = phrases[p].boundary;
    }
    readings[p] = std::move(reading);
  }
  return true;
}

}  // namespace server
}  // namespace velmora2

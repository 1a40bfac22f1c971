// Phrases as the JSON of the service and the page.
#include "tools/velmora2-server/phrases_json.h"

namespace velmora2 {
namespace server {

// Items keep the order of the phrases, so an index into one list fits the other; AddTagReadings
// relies on this. The list starts as an array so that no phrases give [] and not null.
nlohmann::json PhrasesToJson(const std::vector<Phrase>& phrases) {
  nlohmann::json list = nlohmann::json::array();
  for (const Phrase& phrase : phrases) {
    nlohmann::json item;
    item["morae"] = phrase.morae;
    item["accent"] = phrase.accent;
    if (!phrase.pause.empty()) item["pause"] = phrase.pause;
    if (!phrase.boundary.empty()) item["boundary"] = phrase.boundary;
    list.push_back(item);
  }
  return list;
}

// Checks JSON types only: ranges, marks and empty phrases are left to JoinPhrases. On failure
// `phrases` still holds the items read before the bad one.
bool PhrasesFromJson(const nlohmann::json& value, std::vector<Phrase>& phrases, std::string& error) {
  phrases.clear();
  if (!value.is_array()) {
    error = "\"phrases\" must be an array";
    return false;
  }
  for (std::size_t p = 0; p < value.size(); ++p) {
    const nlohmann::json& item = value[p];
    const std::string where = "phrase " + std::to_string(p + 1);
    if (!item.is_object()) {
      error = where + " must be an object";
      return false;
    }
    Phrase phrase;
    const auto morae = item.find("morae");
    if (morae == item.end() || !morae->is_array()) {
      error = where + ": \"morae\" must be an array of strings";
      return false;
    }
    for (const nlohmann::json& mora : *morae) {
      if (!mora.is_string()) {
        error = where + ": \"morae\" must be an array of strings";
        return false;
      }
      phrase.morae.push_back(mora.get<std::string>());
    }
    const auto accent = item.find("accent");
    if (accent != item.end()) {
      if (!accent->is_number_integer()) {
        error = where + ": \"accent\" must be an integer";
        return false;
      }
      const long long number = accent->get<long long>();
      // A number outside the range becomes -1, which JoinPhrases refuses. A bare cast could turn a
      // huge value into a valid accent: 4294967297 would commonly become 1.
      phrase.accent = number < -1 || number > 100000 ? -1 : static_cast<int>(number);
    }
    // An absent mark stays empty. When both are given both are kept, and JoinPhrases then writes
    // only the pause.
    for (const char* field : {"pause", "boundary"}) {
      const auto mark = item.find(field);
      if (mark == item.end()) continue;
      if (!mark->is_string()) {
        error = where + ": \"" + field + "\" must be a string";
        return false;
      }
      (std::string(field) == "pause" ? phrase.pause : phrase.boundary) = mark->get<std::string>();
    }
    phrases.push_back(phrase);
  }
  return true;
}

}  // namespace server
}  // namespace velmora2

// Phrases as the JSON of the service and the page:
//   [{"morae": ["キョ", "ー"], "accent": 1, "pause": "、"}, {"morae": [...], "accent": 0, "boundary": "/"}]
// "pause" and "boundary" are left out when empty.
#ifndef VELMORA2_TOOLS_SERVER_PHRASES_JSON_H_
#define VELMORA2_TOOLS_SERVER_PHRASES_JSON_H_

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/velmora2-server/phrases.h"

namespace velmora2 {
namespace server {

nlohmann::json PhrasesToJson(const std::vector<Phrase>& phrases);

// False with a message when `value` is not an array of such objects.
bool PhrasesFromJson(const nlohmann::json& value, std::vector<Phrase>& phrases, std::string& error);

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_PHRASES_JSON_H_

// What the JavaScript side needs beyond the library's two functions: the
// phrase view of the notation (the same code as the server's), the words
// for a status code, and how far the voice loader may read.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/common/status_text.h"
#include "tools/common/voice_file.h"
#include "tools/velmora2-server/phrases.h"
#include "tools/velmora2-server/phrases_json.h"

namespace {

// A copy on the heap that JavaScript reads and then frees with free().
char* HeapCopy(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

std::string Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

extern "C" {

// The phrases of UTF-8 notation, as a JSON array.
EMSCRIPTEN_KEEPALIVE char* Velmora2Page_SplitPhrases(const char* notation) {
  return HeapCopy(Dump(velmora2::server::PhrasesToJson(velmora2::server::SplitPhrases(notation))));
}

// {"phonetic": "..."} for a JSON array of phrases, or {"message": "..."}.
EMSCRIPTEN_KEEPALIVE char* Velmora2Page_JoinPhrases(const char* phrasesJson) {
  const nlohmann::json value = nlohmann::json::parse(phrasesJson, nullptr, false);
  std::vector<velmora2::server::Phrase> phrases;
  std::string notation, error = "the phrases are not valid JSON";
  if (!value.is_discarded() && velmora2::server::PhrasesFromJson(value, phrases, error) &&
      velmora2::server::JoinPhrases(phrases, notation, error)) {
    return HeapCopy(Dump(nlohmann::json{{"phonetic", notation}}));
  }
  return HeapCopy(Dump(nlohmann::json{{"message", error}}));
}

EMSCRIPTEN_KEEPALIVE const char* Velmora2Page_StatusText(int status) { return velmora2::tools::StatusText(status); }

EMSCRIPTEN_KEEPALIVE int Velmora2Page_LoaderReach() { return static_cast<int>(velmora2::tools::kLoaderReach); }

}  // extern "C"

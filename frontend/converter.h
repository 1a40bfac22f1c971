// The converter: the dictionary, the user dictionary and the steps from
// UTF-8 text to notation lines, accent phrases and warnings.
#ifndef VELMORA2_FRONTEND_CONVERTER_H
#define VELMORA2_FRONTEND_CONVERTER_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frontend/accent_phrases.h"
#include "frontend/dictionary.h"
#include "frontend/notation_lines.h"
#include "frontend/user_dictionary.h"
#include "frontend/warning.h"

namespace velmora2 {
namespace frontend {

struct Conversion {
  std::vector<Phrase> phrases;
  NotationLines notation;
  Warnings warnings;
};

class Converter {
 public:
  // Status codes of velmora2_frontend.h.
  int Open(const std::string& folder);
  int AddUserWords(const std::string& tsv, std::size_t& badLine);
  int Convert(const char* text, std::size_t length, Conversion& out, std::size_t& badOffset) const;

 private:
  Dictionary dictionary_;
  mutable std::mutex userMutex_;  // held only to read or swap user_
  std::mutex addMutex_;           // one addition at a time
  // Replaced whole when words are added, so that a conversion keeps the
  // version it started with.
  std::shared_ptr<const UserDictionary> user_ = std::make_shared<UserDictionary>();
};

}  // namespace frontend
}  // namespace velmora2

#endif

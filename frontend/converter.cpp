// The converter: the steps from UTF-8 text to notation lines and warnings.
#include "frontend/converter.h"

#include "frontend/character_folding.h"
#include "frontend/latin.h"
#include "frontend/text_reader.h"
#include "frontend/utf8.h"
#include "include/velmora2_frontend.h"

namespace velmora2 {
namespace frontend {

int Converter::Open(const std::string& folder) {
  if (!dictionary_.Open(folder)) return VELMORA2_FRONTEND_NO_DICTIONARY;
  std::size_t badLine = 0;
  return AddUserWords(kLatinWords, badLine);
}

int Converter::AddUserWords(const std::string& tsv, std::size_t& badLine) {
  std::map<std::u32string, UserEntry> entries;
  if (!UserDictionary::Parse(tsv, entries, badLine)) return VELMORA2_FRONTEND_USER_DICTIONARY_SYNTAX;
  // The new dictionary is made outside the lock that conversions take to
  // read user_, so that they never wait for a copy.
  std::lock_guard<std::mutex> adding(addMutex_);
  std::shared_ptr<const UserDictionary> current;
  {
    std::lock_guard<std::mutex> lock(userMutex_);
    current = user_;
  }
  auto next = std::make_shared<UserDictionary>(*current);
  next->Add(entries);
  std::lock_guard<std::mutex> lock(userMutex_);
  user_ = std::move(next);
  return VELMORA2_FRONTEND_OK;
}

int Converter::Convert(const char* text, std::size_t length, Conversion& out, std::size_t& badOffset) const {
  std::vector<CodePoint> points;
  if (!DecodeUtf8(text, length, points, badOffset)) return VELMORA2_FRONTEND_BAD_UTF8;
  std::shared_ptr<const UserDictionary> user;
  {
    // Held just long enough to take a reference, so conversions don't block each other during
    // analysis.
    std::lock_guard<std::mutex> lock(userMutex_);
    user = user_;
  }
  std::vector<Word> words;
  if (!ReadWords(FoldCharacters(points), dictionary_, *user, words, out.warnings)) {
    return VELMORA2_FRONTEND_ANALYSIS_FAILED;
  }
  out.phrases = BuildPhrases(words, out.warnings);
  out.notation = WriteLines(out.phrases, out.warnings);
  return VELMORA2_FRONTEND_OK;
}

}  // namespace frontend
}  // namespace velmora2

// The text front end as the service's TextSource.
#include "tools/velmora2-server/frontend_text_source.h"

#include <cstddef>
#include <utility>

#include "velmora2_frontend.h"

namespace velmora2 {
namespace server {

FrontendTextSource::FrontendTextSource() {
  const int status = Velmora2Frontend_Open(nullptr, &frontend_);
  if (status != VELMORA2_FRONTEND_OK) {
    frontend_ = nullptr;
    unavailable_ = std::string("the text front end cannot start: ") + Velmora2Frontend_StatusText(status) +
                   " (dictionary " + Velmora2Frontend_DefaultDictionary() + "); send \"phonetic\" or \"phrases\"";
  }
}

FrontendTextSource::~FrontendTextSource() { Velmora2Frontend_Close(frontend_); }

Conversion FrontendTextSource::Convert(const std::string& utf8) const {
  Conversion conversion;
  if (frontend_ == nullptr) {
    conversion.message = unavailable_;
    return conversion;
  }
  Velmora2Analysis* analysis = nullptr;
  std::size_t offset = 0;
  const int status = Velmora2Frontend_Analyze(frontend_, utf8.data(), utf8.size(), &analysis, &offset);
  if (status != VELMORA2_FRONTEND_OK) {
    conversion.status = status;
    conversion.message = Velmora2Frontend_StatusText(status);
    if (status == VELMORA2_FRONTEND_BAD_UTF8) conversion.position = static_cast<long>(offset);
    return conversion;
  }
  // The phrases are read from the lines themselves, not taken from the
  // analysis's phrase records: those spell the morae in katakana, which the
  // library reads differently from the lines' hiragana (no devoicing, no
  // nasal g), so phrases sent back would not sound like the lines.
  for (std::size_t i = 0; i < Velmora2Analysis_LineCount(analysis); ++i) {
    conversion.lines.push_back(Velmora2Analysis_Line(analysis, i));
    for (Phrase& phrase : SplitPhrases(conversion.lines.back())) conversion.phrases.push_back(std::move(phrase));
  }
  for (std::size_t i = 0; i < Velmora2Analysis_WarningCount(analysis); ++i) {
    conversion.warnings.push_back(Velmora2Analysis_Warning(analysis, i)->message);
  }
  Velmora2Analysis_Free(analysis);
  conversion.ok = true;
  return conversion;
}

}  // namespace server
}  // namespace velmora2

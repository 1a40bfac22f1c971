// The text front end (libvelmora2-frontend) as the service's TextSource:
// one converter opened at start-up, used by every request thread at once.
#ifndef VELMORA2_TOOLS_SERVER_FRONTEND_TEXT_SOURCE_H_
#define VELMORA2_TOOLS_SERVER_FRONTEND_TEXT_SOURCE_H_

#include <string>

#include "tools/velmora2-server/text_source.h"

struct Velmora2Frontend;

namespace velmora2 {
namespace server {

class FrontendTextSource : public TextSource {
 public:
  // Opens the converter on the front end's default dictionary; when that
  // fails the source is unavailable and says why.
  FrontendTextSource();
  ~FrontendTextSource() override;
  FrontendTextSource(const FrontendTextSource&) = delete;
  FrontendTextSource& operator=(const FrontendTextSource&) = delete;

  bool Available() const override { return frontend_ != nullptr; }
  std::string Unavailable() const override { return unavailable_; }
  Conversion Convert(const std::string& utf8) const override;
  // The converter, or null when it could not be opened.
  Velmora2Frontend* Handle() const { return frontend_; }

 private:
  Velmora2Frontend* frontend_ = nullptr;
  std::string unavailable_;
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_FRONTEND_TEXT_SOURCE_H_

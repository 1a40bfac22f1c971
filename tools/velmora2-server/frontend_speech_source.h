// The speech calls of libvelmora2-frontend (velmora2_speech.h) as the
// service's SpeechSource.
#ifndef VELMORA2_TOOLS_SERVER_FRONTEND_SPEECH_SOURCE_H_
#define VELMORA2_TOOLS_SERVER_FRONTEND_SPEECH_SOURCE_H_

#include <string>

#include "tools/velmora2-server/speech_source.h"

struct Velmora2Frontend;

namespace velmora2 {
namespace server {

class FrontendSpeechSource : public SpeechSource {
 public:
  // `frontend` reads ordinary text (and SSML's text); it may be null when
  // the dictionary could not be opened, and then only notation and SSML
  // without text are spoken. It is not owned.
  explicit FrontendSpeechSource(Velmora2Frontend* frontend) : frontend_(frontend) {}

  bool Available() const override { return true; }
  std::string Unavailable() const override { return ""; }
  Rendering Render(const SpeechRequest& request) const override;
  bool ExpandTags(const std::string& notation, std::string& expanded, int& status) const override;

 private:
  Velmora2Frontend* frontend_;
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_FRONTEND_SPEECH_SOURCE_H_

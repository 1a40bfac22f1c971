// The HTTP service: routes, limits and the JSON it speaks.
//
//   POST /synthesize {"phonetic"|"phrases"|"text", "speed", "voice"} -> audio/wav
//   POST /phonetic   {"phonetic"|"phrases"|"text"} -> {"phonetic", "phrases", "warnings"}
//   GET  /voices, GET /health, GET / (the page)
//
// Every error is a JSON object {"message"} with, where the library gave one,
// its "status" code, and where known the "position" (the index of the
// character, counted from 0; messages say "character N" with N = position +
// 1) and "character" of the fault. /phonetic refuses what /synthesize would.
#ifndef VELMORA2_TOOLS_SERVER_SERVICE_H_
#define VELMORA2_TOOLS_SERVER_SERVICE_H_

#include <cstddef>
#include <string>

#include "tools/velmora2-server/access_log.h"
#include "tools/velmora2-server/guarded_server.h"
#include "tools/velmora2-server/host_check.h"
#include "tools/velmora2-server/text_source.h"
#include "tools/velmora2-server/voice_library.h"

namespace velmora2 {
namespace server {

struct ServiceSettings {
  ConnectionLimits connection;
  std::size_t maxText = 4096;  // bytes of UTF-8 text or notation
  std::string host;            // the address listened on, for the Host check
  std::string pageFolder;      // served at "/"; empty: no page
  std::string corsOrigin;      // Access-Control-Allow-Origin; empty: no CORS
};

class Service {
 public:
  Service(const ServiceSettings& settings, const VoiceLibrary& voices, const TextSource& text, AccessLog& log);

  // Installs the routes, the Host check, the log and the error answers on
  // `server`; false when the page folder cannot be mounted.
  bool Install(GuardedServer& server);

 private:
  const ServiceSettings settings_;
  const VoiceLibrary& voices_;
  const TextSource& text_;
  AccessLog& log_;
  const HostCheck hosts_;
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_SERVICE_H_

// The HTTP service: routes, limits and the JSON it speaks.
//
//   POST /synthesize {"phonetic"|"phrases"|"text", "speed", "voice"} -> audio/wav
//   POST /phonetic   {"phonetic"|"phrases"|"text"} -> {"phonetic", "phrases", "warnings"}
//   GET  /voices, GET /health, GET / (the page)
//
// Every error is a JSON object {"message"} with, where the library gave one,
// its "status" code, and where known the "position" (character index) and
// "character" of the fault.
#ifndef VELMORA2_TOOLS_SERVER_SERVICE_H_
#define VELMORA2_TOOLS_SERVER_SERVICE_H_

#include <chrono>
#include <cstddef>
#include <string>

#include "tools/velmora2-server/synthesis_gate.h"
#include "tools/velmora2-server/text_source.h"
#include "tools/velmora2-server/voice_library.h"

namespace httplib {
class Server;
}

namespace velmora2 {
namespace server {

struct ServiceLimits {
  std::size_t maxBody = 64 * 1024;  // bytes of a request body
  std::size_t maxText = 4096;       // bytes of UTF-8 text or notation
  int workers = 1;                  // syntheses at once
  int queueBound = 64;              // syntheses waiting for a worker
  std::chrono::milliseconds maxWait{10000};  // a waiting synthesis's longest wait
  int socketTimeoutSeconds = 10;    // reading a request, writing a response
  int keepAliveSeconds = 5;         // an idle connection's life
  int keepAliveRequests = 1000;     // requests on one connection
};

struct ServiceSettings {
  ServiceLimits limits;
  std::string pageFolder;  // served at "/"; empty: no page
  std::string corsOrigin;  // Access-Control-Allow-Origin; empty: no CORS
};

class Service {
 public:
  Service(const ServiceSettings& settings, const VoiceLibrary& voices, const TextSource& text);

  // Installs the routes, limits and error handling on `server`; false when
  // the page folder cannot be mounted.
  bool Install(httplib::Server& server);

  // Connection threads the server needs: every running and waiting
  // synthesis holds one, and a few more answer the cheap routes.
  int ConnectionThreads() const;

 private:
  const ServiceSettings settings_;
  const VoiceLibrary& voices_;
  const TextSource& text_;
  SynthesisGate gate_;
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_SERVICE_H_

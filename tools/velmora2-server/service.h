// The HTTP service: routes, limits and the JSON it speaks.
//
//   POST /synthesize {"phonetic"|"phrases"|"text"|"ssml", "speed", "voice",
//                     "pitch", "volume", "sample_rate"} -> audio/wav
//   POST /phonetic   {"phonetic"|"phrases"|"text", "readings"} -> {"phonetic", "phrases", "warnings"}
//   GET  /voices, GET /health, GET / (the page)
//
// A /synthesize with "ssml", "pitch" (semitones), "volume" (percent),
// "sample_rate" (Hz) or a speed above 300 is spoken by the speech library's
// renderer, which checks their ranges, and its answer carries the headers
// Velmora2-Marks (the SSML marks as a JSON array of {"name", "offset"}, the
// offset in samples at the output rate), Velmora2-Warnings (a JSON array of
// strings) and Velmora2-Clipped-Samples (a count); both JSON values are
// ASCII, other characters written as \u escapes. Other requests are spoken
// as before, call by call. With "readings": true, /phonetic gives every
// phrase that holds a number tag a "reading": the phrases it is spoken as,
// the tags spelt out in kana.
//
// Every error is a JSON object {"message"} with, where the library gave one,
// its "status" code, and where known the "position" (the index of the
// character, counted from 0; messages say "character N" with N = position +
// 1) and "character" of the fault, or for SSML its "line" and "column"
// (from 1). /phonetic refuses what /synthesize would.
#ifndef VELMORA2_TOOLS_SERVER_SERVICE_H_
#define VELMORA2_TOOLS_SERVER_SERVICE_H_

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/velmora2-server/access_log.h"
#include "tools/velmora2-server/error_reply.h"
#include "tools/velmora2-server/guarded_server.h"
#include "tools/velmora2-server/host_check.h"
#include "tools/velmora2-server/phrases.h"
#include "tools/velmora2-server/speech_source.h"
#include "tools/velmora2-server/text_source.h"
#include "tools/velmora2-server/voice_library.h"

namespace velmora2 {
namespace server {

struct ServiceSettings {
  ConnectionLimits connection;
  std::size_t maxText = 4096;  // bytes of UTF-8 text, notation or SSML
  std::string host;            // the address listened on, for the Host check
  std::string pageFolder;      // served at "/"; empty: no page
  std::string corsOrigin;      // Access-Control-Allow-Origin; empty: no CORS
};

class Service {
 public:
  Service(const ServiceSettings& settings, const VoiceLibrary& voices, const TextSource& text,
          const SpeechSource& speech, AccessLog& log);

  // Installs the routes, the Host check, the log and the error answers on
  // `server`; false when the page folder cannot be mounted.
  bool Install(GuardedServer& server);

 private:
  // A /synthesize through the renderer: `said` is the request's notation,
  // text or document, the speed and voice already read.
  void Render(const nlohmann::json& body, const std::string& said, int speed, const unsigned char* voice,
              std::size_t voiceSize, httplib::Response& res) const;
  // With "readings": true, the reading of each phrase that holds a tag.
  bool AddTagReadings(const nlohmann::json& body, const std::vector<Phrase>& phrases, nlohmann::json& replyPhrases,
                      ErrorReply& error) const;

  const ServiceSettings settings_;
  const VoiceLibrary& voices_;
  const TextSource& text_;
  const SpeechSource& speech_;
  AccessLog& log_;
  const HostCheck hosts_;
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_SERVICE_H_

// The HTTP service: routes, limits and the JSON it speaks.
#include "tools/velmora2-server/service.h"

#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/velmora2-server/error_reply.h"
#include "tools/velmora2-server/phrases.h"
#include "tools/velmora2-server/phrases_json.h"
#include "tools/common/shift_jis.h"
#include "tools/common/speech.h"
#include "tools/common/wav_join.h"
#include "velmora2.h"

namespace velmora2 {
namespace server {
namespace {

using nlohmann::json;

const char kJsonType[] = "application/json";

void Send(httplib::Response& res, int http, const json& body) {
  res.status = http;
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), kJsonType);
}

void Send(httplib::Response& res, const ErrorReply& error) {
  res.status = error.http;
  res.set_content(error.Json(), kJsonType);
}

// The body as a JSON object. Invalid UTF-8 in a string is a parse error too.
bool ParseBody(const httplib::Request& req, json& body, ErrorReply& error) {
  const std::string type = req.get_header_value("Content-Type");
  if (type.compare(0, sizeof kJsonType - 1, kJsonType) != 0) {
    error = BadRequest("the body must be JSON, sent as Content-Type: application/json");
    error.http = 415;
    return false;
  }
  try {
    body = json::parse(req.body);
  } catch (const json::parse_error& e) {
    error = BadRequest(std::string("the body is not valid JSON: ") + e.what());
    error.position = e.byte > 0 ? static_cast<long>(e.byte) - 1 : 0;  // nlohmann counts from 1
    return false;
  }
  if (!body.is_object()) {
    error = BadRequest("the body must be a JSON object");
    return false;
  }
  return true;
}

// What a request asks to be said: exactly one of "phonetic", "phrases"
// (joined into notation) and "text" (through the front end).
bool ResolveNotation(const json& body, const ServiceLimits& limits, const TextSource& source,
                     Conversion& notation, ErrorReply& error) {
  const int given = static_cast<int>(body.contains("phonetic")) + static_cast<int>(body.contains("phrases")) +
                    static_cast<int>(body.contains("text"));
  if (given != 1) {
    error = BadRequest("give exactly one of \"text\", \"phonetic\" and \"phrases\"");
    return false;
  }
  std::string utf8;
  if (body.contains("phrases")) {
    std::vector<Phrase> phrases;
    std::string message;
    if (!PhrasesFromJson(body["phrases"], phrases, message) || !JoinPhrases(phrases, utf8, message)) {
      error = BadRequest(message);
      return false;
    }
  } else {
    const char* field = body.contains("phonetic") ? "phonetic" : "text";
    if (!body[field].is_string()) {
      error = BadRequest(std::string("\"") + field + "\" must be a string");
      return false;
    }
    utf8 = body[field].get<std::string>();
    if (utf8.size() > limits.maxText) {
      error = BadRequest("the " + std::string(field) + " is longer than " + std::to_string(limits.maxText) +
                         " bytes");
      error.http = 413;
      return false;
    }
    if (std::string(field) == "text") {
      if (!source.Available()) {
        error = BadRequest(source.Unavailable());
        error.http = 501;
        return false;
      }
      notation = source.Convert(utf8);
      if (!notation.ok) {
        error = BadRequest(notation.message);
        error.http = 422;
        error.position = notation.position;
        return false;
      }
      return true;
    }
  }
  if (utf8.size() > limits.maxText) {
    error = BadRequest("the notation is longer than " + std::to_string(limits.maxText) + " bytes");
    error.http = 413;
    return false;
  }
  notation.ok = true;
  notation.lines = {utf8};
  notation.phrases = SplitPhrases(utf8);
  return true;
}

// The UTF-8 character that starts at byte `at` of valid UTF-8 `text`.
std::string Utf8CharacterAt(const std::string& text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return text.substr(at, end - at);
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line;
  return joined;
}

bool ReadSpeed(const json& body, int& speed, ErrorReply& error) {
  speed = tools::kNormalSpeed;
  const auto found = body.find("speed");
  if (found == body.end()) return true;
  if (!found->is_number_integer() || found->get<long long>() < tools::kSlowestSpeed || found->get<long long>() > tools::kFastestSpeed) {
    error = BadRequest("\"speed\" must be an integer from " + std::to_string(tools::kSlowestSpeed) + " to " +
                       std::to_string(tools::kFastestSpeed));
    return false;
  }
  speed = found->get<int>();
  return true;
}

bool ReadVoice(const json& body, const VoiceLibrary& voices, const unsigned char*& image, ErrorReply& error) {
  image = nullptr;
  const auto found = body.find("voice");
  if (found == body.end()) return true;
  if (!found->is_string()) {
    error = BadRequest("\"voice\" must be a string");
    return false;
  }
  const std::string name = found->get<std::string>();
  switch (voices.Find(name, image)) {
    case VoiceLibrary::Lookup::kFound:
      return true;
    case VoiceLibrary::Lookup::kPath:
      error = BadRequest("\"" + name + "\" is a path; the service takes voice names only (GET /voices)");
      return false;
    case VoiceLibrary::Lookup::kUnknown:
      error = BadRequest("no voice \"" + name + "\"; GET /voices lists them");
      error.http = 404;
      return false;
  }
  return false;
}

ErrorReply Busy(SynthesisGate::Entry entry) {
  ErrorReply error = BadRequest(entry == SynthesisGate::Entry::kQueueFull
                                    ? "the server is busy: its queue of syntheses is full"
                                    : "the server is busy: no worker became free in time");
  error.http = 503;
  return error;
}

}  // namespace

Service::Service(const ServiceSettings& settings, const VoiceLibrary& voices, const TextSource& text)
    : settings_(settings),
      voices_(voices),
      text_(text),
      gate_(settings.limits.workers, settings.limits.queueBound, settings.limits.maxWait) {}

int Service::ConnectionThreads() const { return settings_.limits.workers + settings_.limits.queueBound + 4; }

bool Service::Install(httplib::Server& server) {
  const ServiceLimits& limits = settings_.limits;
  server.set_payload_max_length(limits.maxBody);
  server.set_read_timeout(limits.socketTimeoutSeconds, 0);
  server.set_write_timeout(limits.socketTimeoutSeconds, 0);
  server.set_keep_alive_timeout(limits.keepAliveSeconds);
  server.set_keep_alive_max_count(limits.keepAliveRequests);
  // An answer goes out in several writes (headers, body); without this the
  // last of them waits for the client's delayed acknowledgement, some 40 ms
  // on Linux, on every request of a kept-alive connection.
  server.set_tcp_nodelay(true);
  const int threads = ConnectionThreads();
  server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };

  // Failures that httplib answers itself (413, 404, ...) get a JSON body too.
  const std::size_t maxBody = limits.maxBody;
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [maxBody](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    ErrorReply error = HttpFailure(res.status, maxBody);
    Send(res, error);
    return httplib::Server::HandlerResponse::Handled;
  }));
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    ErrorReply error = BadRequest("internal error");
    error.http = 500;
    Send(res, error);
  });
  if (!settings_.corsOrigin.empty()) {
    const std::string origin = settings_.corsOrigin;
    server.set_post_routing_handler([origin](const httplib::Request&, httplib::Response& res) {
      res.set_header("Access-Control-Allow-Origin", origin);
      res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
      res.set_header("Access-Control-Allow-Headers", "Content-Type");
    });
    server.Options(R"(/.*)", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  }

  server.Post("/synthesize", [this](const httplib::Request& req, httplib::Response& res) {
    json body;
    ErrorReply error;
    Conversion notation;
    int speed = tools::kNormalSpeed;
    const unsigned char* voice = nullptr;
    if (!ParseBody(req, body, error) || !ResolveNotation(body, settings_.limits, text_, notation, error) ||
        !ReadSpeed(body, speed, error) || !ReadVoice(body, voices_, voice, error)) {
      Send(res, error);
      return;
    }
    if (notation.lines.empty()) {
      // The front end found nothing to say in the text.
      error = BadRequest("the text has nothing to say");
      error.http = 422;
      for (const std::string& warning : notation.warnings) error.message += "; " + warning;
      Send(res, error);
      return;
    }
    std::vector<tools::ShiftJisText> lines(notation.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string message;
      if (!tools::FromUtf8(notation.lines[i], lines[i], message)) {
        // The conversion stops at the character it cannot convert.
        error = BadRequest(message);
        error.http = 422;
        error.position = static_cast<long>(lines[i].CharacterCount());
        std::size_t at = 0;
        for (const std::string& shown : lines[i].shown) at += shown.size();
        error.character = Utf8CharacterAt(notation.lines[i], at);
        Send(res, error);
        return;
      }
    }
    GateTicket ticket(gate_);
    if (ticket.entry() != SynthesisGate::Entry::kAdmitted) {
      res.set_header("Retry-After", "1");
      Send(res, Busy(ticket.entry()));
      return;
    }
    std::vector<std::vector<std::uint8_t>> images;
    for (const tools::ShiftJisText& line : lines) {
      const tools::Speech speech = tools::Speak(line, speed, voice);
      if (speech.status != VELMORA2_OK) {
        error = LibraryFailure(speech.status);
        // A position in the notation the client sent; text that the front
        // end made has no such place.
        if (lines.size() == 1 && !body.contains("text") && speech.character != tools::Speech::kNoCharacter) {
          const std::size_t first = speech.tagStart != tools::Speech::kNoCharacter ? speech.tagStart : speech.character;
          error.position = static_cast<long>(first);
          error.character.clear();
          for (std::size_t k = first; k <= speech.character; ++k) error.character += line.shown[k];
        }
        Send(res, error);
        return;
      }
      images.push_back(speech.wav);
    }
    res.status = 200;
    const std::vector<std::uint8_t> wav = tools::JoinWavImages(images, 0);
    res.set_content(std::string(wav.begin(), wav.end()), "audio/wav");
  });

  server.Post("/phonetic", [this](const httplib::Request& req, httplib::Response& res) {
    json body;
    ErrorReply error;
    Conversion notation;
    if (!ParseBody(req, body, error) || !ResolveNotation(body, settings_.limits, text_, notation, error)) {
      Send(res, error);
      return;
    }
    json reply;
    reply["phonetic"] = JoinLines(notation.lines);
    reply["lines"] = notation.lines;
    reply["phrases"] = PhrasesToJson(notation.phrases);
    reply["warnings"] = notation.warnings;
    Send(res, 200, reply);
  });

  server.Get("/voices", [this](const httplib::Request&, httplib::Response& res) {
    json list = json::array();
    for (const std::string& name : voices_.Names()) list.push_back({{"name", name}});
    Send(res, 200, json{{"voices", list}, {"default", "default"}});
  });

  server.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
    const SynthesisGate::Load load = gate_.Current();
    Send(res, 200,
         json{{"status", "ok"},
              {"workers", settings_.limits.workers},
              {"queueBound", settings_.limits.queueBound},
              {"running", load.running},
              {"waiting", load.waiting},
              {"frontEnd", text_.Available()}});
  });

  server.set_file_extension_and_mimetype_mapping("mjs", "text/javascript");
  server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  if (!settings_.pageFolder.empty() && !server.set_mount_point("/", settings_.pageFolder)) return false;
  return true;
}

}  // namespace server
}  // namespace velmora2

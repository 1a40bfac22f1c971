// The HTTP service: routes, limits and the JSON it speaks.
#include "tools/velmora2-server/service.h"

#include <httplib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/velmora2-server/error_reply.h"
#include "tools/velmora2-server/phrases.h"
#include "tools/velmora2-server/phrases_json.h"
#include "tools/velmora2-server/tag_readings.h"
#include "tools/common/shift_jis.h"
#include "tools/common/speech.h"
#include "tools/common/wav_join.h"
#include "velmora2.h"

namespace velmora2 {
namespace server {

using nlohmann::json;

namespace {

const char kJsonType[] = "application/json";
// What the renderer says beside the sound of a /synthesize.
const char kMarksHeader[] = "Velmora2-Marks";
const char kWarningsHeader[] = "Velmora2-Warnings";
const char kClippedHeader[] = "Velmora2-Clipped-Samples";

// The index of the character that starts at byte `offset` of UTF-8 `text`,
// counted from 0: bytes that do not continue a character are counted.
long CharacterIndex(const std::string& text, std::size_t offset) {
  long characters = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++characters;
  }
  return characters;
}

// Where the library would stop reading `notation`: at a NUL, or at a space
// or control character outside a number tag (whose attributes are parted by
// spaces); npos for nowhere.
std::size_t NotationStop(const std::string& notation) {
  bool inTag = false;
  for (std::size_t i = 0; i < notation.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(notation[i]);
    if (c == 0 || (c <= 0x20 && !(inTag && c == ' '))) return i;
    if (c == '<') inTag = true;
    if (c == '>') inTag = false;
  }
  return std::string::npos;
}

void Send(httplib::Response& res, int http, const json& body) {
  res.status = http;
  // With the replace handler, invalid UTF-8 in a string becomes U+FFFD; the default handler would
  // throw while the reply is being written.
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
    // nlohmann counts bytes from 1; the reply counts characters from 0.
    error.position = CharacterIndex(req.body, e.byte > 0 ? e.byte - 1 : 0);
    return false;
  } catch (const json::exception& e) {
    // A number too large for a double (1e400), for one.
    error = BadRequest(std::string("the body is not valid JSON: ") + e.what());
    return false;
  }
  if (!body.is_object()) {
    error = BadRequest("the body must be a JSON object");
    return false;
  }
  return true;
}

// What a request asks to be said: exactly one of "phonetic", "phrases"
// (joined into notation) and "text" (through the front end). `said` gets
// the notation or the text as the request gives it; text is converted into
// `notation` only when `convert` is set.
bool ResolveNotation(const json& body, std::size_t maxText, const TextSource& source, bool convert,
                     Conversion& notation, std::string& said, ErrorReply& error) {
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
    // The library would stop reading at the first of these and speak only
    // what comes before it; in text, the front end would too at a NUL.
    const std::size_t stop = std::string(field) == "text" ? utf8.find('\0') : NotationStop(utf8);
    if (stop != std::string::npos) {
      error = BadRequest(std::string(utf8[stop] == '\0' ? "a NUL character" : "a space or control character") +
                         " in the " + field + " at character " + std::to_string(CharacterIndex(utf8, stop) + 1) +
                         (utf8[stop] == ' ' && std::string(field) != "text" ? "; phrases are parted with /, not spaces" : ""));
      error.http = 422;
      error.position = CharacterIndex(utf8, stop);
      error.character = utf8.substr(stop, 1);
      return false;
    }
    if (utf8.size() > maxText) {
      error = BadRequest("the " + std::string(field) + " is longer than " + std::to_string(maxText) +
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
      said = utf8;
      if (!convert) return true;
      notation = source.Convert(utf8);
      if (!notation.ok) {
        error = BadRequest(notation.message);
        error.http = 422;
        if (notation.position >= 0) {
          error.position = CharacterIndex(utf8, static_cast<std::size_t>(notation.position));
        }
        return false;
      }
      return true;
    }
  }
  if (utf8.size() > maxText) {
    error = BadRequest("the notation is longer than " + std::to_string(maxText) + " bytes");
    error.http = 413;
    return false;
  }
  notation.ok = true;
  notation.lines = {utf8};
  notation.phrases = SplitPhrases(utf8);
  said = utf8;
  return true;
}

// The character (UTF-8) at 0-based character index `index` of `text`, or ""
// past its end.
std::string CharacterAtIndex(const std::string& text, long index) {
  long characters = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (++characters == index) {
      std::size_t end = i + 1;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
      return text.substr(i, end - i);
    }
  }
  return "";
}

// The fields that only the speech library's renderer serves: a request
// with any of them, or with a speed above the engine's fastest, is spoken
// through it.
const char* const kRendererFields[] = {"ssml", "pitch", "volume", "sample_rate"};

bool WantsRenderer(const json& body) {
  for (const char* field : kRendererFields) {
    if (body.contains(field)) return true;
  }
  const auto speed = body.find("speed");
  return speed != body.end() && speed->is_number_integer() && speed->get<long long>() > tools::kFastestSpeed;
}

// An SSML document: "ssml" given alone, a string no longer than `maxText`.
bool ReadSsml(const json& body, std::size_t maxText, std::string& document, ErrorReply& error) {
  if (body.contains("text") || body.contains("phonetic") || body.contains("phrases")) {
    error = BadRequest("give \"ssml\" alone, without \"text\", \"phonetic\" or \"phrases\"");
    return false;
  }
  if (!body["ssml"].is_string()) {
    error = BadRequest("\"ssml\" must be a string");
    return false;
  }
  document = body["ssml"].get<std::string>();
  if (document.size() > maxText) {
    error = BadRequest("the ssml is longer than " + std::to_string(maxText) + " bytes");
    error.http = 413;
    return false;
  }
  return true;
}

// A number field that fits an int, or `fallback` when it is absent.
bool ReadWhole(const json& body, const char* field, const char* what, int fallback, int& value, ErrorReply& error) {
  value = fallback;
  const auto found = body.find(field);
  if (found == body.end()) return true;
  if (!found->is_number_integer() || found->get<long long>() < INT_MIN || found->get<long long>() > INT_MAX) {
    error = BadRequest(std::string("\"") + field + "\" must be an integer (" + what + ")");
    return false;
  }
  value = found->get<int>();
  return true;
}

// "pitch" (semitones), "volume" (percent) and "sample_rate" (Hz): their
// types here, their ranges in the library.
bool ReadControls(const json& body, SpeechRequest& request, ErrorReply& error) {
  const auto pitch = body.find("pitch");
  if (pitch != body.end()) {
    if (!pitch->is_number()) {
      error = BadRequest("\"pitch\" must be a number (semitones)");
      return false;
    }
    request.pitch = pitch->get<double>();
  }
  return ReadWhole(body, "volume", "percent", request.volume, request.volume, error) &&
         ReadWhole(body, "sample_rate", "Hz", request.sampleRate, request.sampleRate, error);
}

// A failure of the renderer with what the library said about it; a line
// and column only for a document, where the request has lines.
ErrorReply RenderFailure(const Rendering& rendering, const SpeechRequest& request) {
  const std::string& input = request.input;
  ErrorReply error = SpeechFailure(rendering.status, rendering.message);
  if (request.kind == SpeechRequest::Kind::kSsml) {
    error.line = static_cast<long>(rendering.line);
    error.column = static_cast<long>(rendering.column);
  }
  if (rendering.position >= 0) {
    error.position = rendering.position;
    error.character = CharacterAtIndex(input, rendering.position);
  }
  return error;
}

// A JSON value as one line of ASCII, fit for a header.
std::string HeaderJson(const json& value) {
  return value.dump(-1, ' ', true, json::error_handler_t::replace);
}

// The UTF-8 character that starts at byte `at` of valid UTF-8 `text`.
std::string Utf8CharacterAt(const std::string& text, std::size_t at) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so the character ends before the next byte of
  // another form. For "あ" (E3 81 82) the end moves from at + 1 to at + 3.
  std::size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return text.substr(at, end - at);
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line;
  return joined;
}

// With the renderer (`faster`), speeds above the engine's fastest are the
// renderer's to take or refuse.
bool ReadSpeed(const json& body, bool faster, int& speed, ErrorReply& error) {
  speed = tools::kNormalSpeed;
  const auto found = body.find("speed");
  if (found == body.end()) return true;
  if (!found->is_number_integer() || found->get<long long>() < tools::kSlowestSpeed ||
      found->get<long long>() > (faster ? INT_MAX : tools::kFastestSpeed)) {
    error = BadRequest(faster ? "\"speed\" must be an integer from " + std::to_string(tools::kSlowestSpeed) +
                                    "; above " + std::to_string(tools::kFastestSpeed) + " the pauses are shortened"
                              : "\"speed\" must be an integer from " + std::to_string(tools::kSlowestSpeed) +
                                    " to " + std::to_string(tools::kFastestSpeed));
    return false;
  }
  speed = found->get<int>();
  return true;
}

bool ReadVoice(const json& body, const VoiceLibrary& voices, const unsigned char*& image, std::size_t& size,
               ErrorReply& error) {
  image = nullptr;
  size = 0;
  const auto found = body.find("voice");
  if (found == body.end()) return true;
  if (!found->is_string()) {
    error = BadRequest("\"voice\" must be a string");
    return false;
  }
  const std::string name = found->get<std::string>();
  switch (voices.Find(name, image, size)) {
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

// Speaks every line of `notation`: the images, or the first failure with
// its place in the notation the client sent. /phonetic runs it too, so that
// it refuses what /synthesize would.
bool SpeakLines(const json& body, const Conversion& notation, int speed, const unsigned char* voice,
                std::vector<std::vector<std::uint8_t>>& images, ErrorReply& error) {
    if (notation.lines.empty()) {
      // The front end found nothing to say in the text.
      error = BadRequest("the text has nothing to say");
      error.http = 422;
      for (const std::string& warning : notation.warnings) error.message += "; " + warning;
      return false;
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
        return false;
      }
    }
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
        return false;
      }
      images.push_back(speech.wav);
    }
  return true;
}

}  // namespace

void Service::Render(const json& body, const std::string& said, int speed, const unsigned char* voice,
                     std::size_t voiceSize, httplib::Response& res) const {
  SpeechRequest request;
  ErrorReply error;
  if (!ReadControls(body, request, error)) {
    Send(res, error);
    return;
  }
  if (!speech_.Available()) {
    error = BadRequest(speech_.Unavailable());
    error.http = 501;
    Send(res, error);
    return;
  }
  request.kind = body.contains("ssml")   ? SpeechRequest::Kind::kSsml
                 : body.contains("text") ? SpeechRequest::Kind::kText
                                         : SpeechRequest::Kind::kNotation;
  if (request.kind == SpeechRequest::Kind::kNotation && said.empty()) {
    // The engine refuses empty notation; the renderer would give an empty
    // image.
    Send(res, LibraryFailure(VELMORA2_EMPTY_TEXT));
    return;
  }
  request.input = said;
  request.rate = speed;
  request.voice = voice;
  request.voiceSize = voiceSize;
  const Rendering rendering = speech_.Render(request);
  if (!rendering.ok) {
    Send(res, RenderFailure(rendering, request));
    return;
  }
  // Text with nothing to say is refused here as it is when spoken call by
  // call (the renderer gives an empty image for it).
  if (rendering.samples == 0 && request.kind == SpeechRequest::Kind::kText) {
    error = BadRequest("the text has nothing to say");
    error.http = 422;
    for (const std::string& warning : rendering.warnings) error.message += "; " + warning;
    Send(res, error);
    return;
  }
  json marks = json::array();
  for (const SpeechMark& mark : rendering.marks) marks.push_back({{"name", mark.name}, {"offset", mark.offset}});
  res.set_header(kMarksHeader, HeaderJson(marks));
  res.set_header(kWarningsHeader, HeaderJson(rendering.warnings));
  res.set_header(kClippedHeader, std::to_string(rendering.clippedSamples));
  if (!settings_.corsOrigin.empty()) {
    res.set_header("Access-Control-Expose-Headers",
                   std::string(kMarksHeader) + ", " + kWarningsHeader + ", " + kClippedHeader);
  }
  res.status = 200;
  res.set_content(std::string(rendering.wav.begin(), rendering.wav.end()), "audio/wav");
}

bool Service::AddTagReadings(const json& body, const std::vector<Phrase>& phrases, json& replyPhrases,
                             ErrorReply& error) const {
  const auto wanted = body.find("readings");
  if (wanted == body.end()) return true;
  if (!wanted->is_boolean()) {
    error = BadRequest("\"readings\" must be true or false");
    return false;
  }
  if (!wanted->get<bool>()) return true;
  if (!speech_.Available()) {
    error = BadRequest(speech_.Unavailable());
    error.http = 501;
    return false;
  }
  std::vector<std::vector<Phrase>> readings;
  int status = 0;
  std::size_t failed = 0;
  if (!TagReadings(phrases, speech_, readings, status, failed)) {
    error = LibraryFailure(status);
    error.message += " (in accent phrase " + std::to_string(failed + 1) + ")";
    return false;
  }
  for (std::size_t p = 0; p < readings.size(); ++p) {
    if (!readings[p].empty()) replyPhrases[p]["reading"] = PhrasesToJson(readings[p]);
  }
  return true;
}

Service::Service(const ServiceSettings& settings, const VoiceLibrary& voices, const TextSource& text,
                 const SpeechSource& speech, AccessLog& log)
    : settings_(settings), voices_(voices), text_(text), speech_(speech), log_(log), hosts_(settings.host) {}

bool Service::Install(GuardedServer& server) {
  server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    log_.Write(req.remote_addr, req.method + " " + req.target + " " + req.version, res.status,
               req.method == "HEAD" ? 0 : res.body.size());
  });
  // Before anything is routed: a Host that is not this server's (DNS
  // rebinding) is refused.
  server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (!hosts_.Accepts(req.has_header("Host"), req.get_header_value("Host"))) {
      Send(res, HttpFailure(403, settings_.connection.request.maxBody));
      return httplib::Server::HandlerResponse::Handled;
    }
    // The methods of each path: POST for the two that take a body, GET
    // (and HEAD) for the rest, the page's files included.
    const bool posted = req.path == "/synthesize" || req.path == "/phonetic";
    std::string allowed = posted ? "POST" : "GET, HEAD";
    if (!settings_.corsOrigin.empty()) allowed += ", OPTIONS";
    const bool allowedMethod = posted ? req.method == "POST" : req.method == "GET" || req.method == "HEAD";
    if (allowedMethod || (req.method == "OPTIONS" && !settings_.corsOrigin.empty())) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    res.set_header("Allow", allowed);
    Send(res, HttpFailure(405, settings_.connection.request.maxBody));
    return httplib::Server::HandlerResponse::Handled;
  });

  // Failures that httplib answers itself (404, ...) get a JSON body too.
  const std::size_t maxBody = settings_.connection.request.maxBody;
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
    std::size_t voiceSize = 0;
    if (!ParseBody(req, body, error)) {
      Send(res, error);
      return;
    }
    const bool rendered = WantsRenderer(body);
    const bool ssml = body.contains("ssml");
    std::string said;
    if (!(ssml ? ReadSsml(body, settings_.maxText, said, error)
               : ResolveNotation(body, settings_.maxText, text_, !rendered, notation, said, error)) ||
        !ReadSpeed(body, speech_.Available(), speed, error) || !ReadVoice(body, voices_, voice, voiceSize, error)) {
      Send(res, error);
      return;
    }
    if (rendered) {
      Render(body, said, speed, voice, voiceSize, res);
      return;
    }
    std::vector<std::vector<std::uint8_t>> images;
    if (!SpeakLines(body, notation, speed, voice, images, error)) {
      Send(res, error);
      return;
    }
    res.status = 200;
    const std::vector<std::uint8_t> wav = tools::JoinWavImages(images, 0);
    res.set_content(std::string(wav.begin(), wav.end()), "audio/wav");
  });

  server.Post("/phonetic", [this](const httplib::Request& req, httplib::Response& res) {
    json body;
    ErrorReply error;
    Conversion notation;
    std::string said;
    std::vector<std::vector<std::uint8_t>> images;
    // Text in which the front end found nothing to say is no fault here:
    // the warnings tell why.
    if (!ParseBody(req, body, error) || !ResolveNotation(body, settings_.maxText, text_, true, notation, said, error) ||
        (!(notation.lines.empty() && body.contains("text")) &&
         !SpeakLines(body, notation, tools::kNormalSpeed, nullptr, images, error))) {
      Send(res, error);
      return;
    }
    json reply;
    reply["phonetic"] = JoinLines(notation.lines);
    reply["lines"] = notation.lines;
    reply["phrases"] = PhrasesToJson(notation.phrases);
    reply["warnings"] = notation.warnings;
    if (!AddTagReadings(body, notation.phrases, reply["phrases"], error)) {
      Send(res, error);
      return;
    }
    Send(res, 200, reply);
  });

  server.Get("/voices", [this](const httplib::Request&, httplib::Response& res) {
    json list = json::array();
    for (const std::string& name : voices_.Names()) list.push_back({{"name", name}});
    Send(res, 200, json{{"voices", list}, {"default", "default"}});
  });

  server.Get("/health", [this, &server](const httplib::Request&, httplib::Response& res) {
    const GuardedServer::Load load = server.Current();
    Send(res, 200,
         json{{"status", "ok"},
              {"workers", settings_.connection.workers},
              {"queueBound", settings_.connection.queueBound},
              {"running", load.running},
              {"waiting", load.waiting},
              {"connections", load.connections},
              {"frontEnd", text_.Available()}});
  });

  server.set_file_extension_and_mimetype_mapping("mjs", "text/javascript");
  server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  if (!settings_.pageFolder.empty() && !server.set_mount_point("/", settings_.pageFolder)) return false;
  return true;
}

}  // namespace server
}  // namespace velmora2

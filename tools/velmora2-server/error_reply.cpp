// The HTTP status and JSON body of every failure the service reports.
#include "tools/velmora2-server/error_reply.h"

#include <nlohmann/json.hpp>

#include "tools/common/status_text.h"
#include "velmora2.h"
#include "velmora2_speech.h"

namespace velmora2 {
namespace server {

// Turns failures into an HTTP status and a JSON body. The builders fill an ErrorReply from a
// message, an HTTP status or a library status, and SpeechFailure starts from LibraryFailure's
// answer and then adjusts it. Json leaves out fields that still hold their unset value: below 0
// for status and position, where 0 is a real value, and 0 for line and column, which count from 1.
std::string ErrorReply::Json() const {
  nlohmann::json body;
  body["message"] = message;
  if (status >= 0) body["status"] = status;
  if (position >= 0) body["position"] = position;
  if (!character.empty()) body["character"] = character;
  if (line > 0) body["line"] = line;
  if (column > 0) body["column"] = column;
  // Invalid UTF-8 in a string is written as U+FFFD; the default handler would throw here, while an
  // error is being reported.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ErrorReply BadRequest(const std::string& message) {
  ErrorReply reply;
  reply.http = 400;
  reply.message = message;
  return reply;
}

// maxBody appears only in the 413 message. A status without a case, such as 415, gets the general
// message with its number.
ErrorReply HttpFailure(int http, std::size_t maxBody) {
  ErrorReply reply;
  reply.http = http;
  switch (http) {
    case 404: reply.message = "no such path"; break;
    case 405: reply.message = "this path does not take that method"; break;
    case 400: reply.message = "the request is not valid HTTP"; break;
    case 403: reply.message = "the Host header does not name this server"; break;
    case 408: reply.message = "the request took too long to arrive"; break;
    case 431: reply.message = "the request's header is too large"; break;
    case 501: reply.message = "the request uses a feature of HTTP that the server does not have"; break;
    case 503: reply.message = "the server is busy"; break;
    case 413: reply.message = "the request body is larger than " + std::to_string(maxBody) + " bytes"; break;
    case 414: reply.message = "the request line is too long"; break;
    default: reply.message = "the request failed with HTTP status " + std::to_string(http); break;
  }
  return reply;
}

// The phrases are string literals, so the caller frees nothing, and an unlisted status still gets
// a phrase for its status line.
const char* HttpReason(int http) {
  switch (http) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Content";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

ErrorReply LibraryFailure(int status) {
  ErrorReply reply;
  reply.status = status;
  reply.message = tools::StatusText(status);
  // This is a range test: any code from VELMORA2_VOICE_DAMAGED upward gets 500 before the memory
  // codes are looked at.
  if (status >= VELMORA2_VOICE_DAMAGED) {
    reply.http = 500;
  } else if (status == VELMORA2_OUT_OF_MEMORY || status == VELMORA2_NO_WORK_AREA) {
    reply.http = 503;
  } else {
    reply.http = 422;
  }
  return reply;
}

ErrorReply SpeechFailure(int status, const std::string& message) {
  ErrorReply reply = LibraryFailure(status);
  // An empty message keeps the text that StatusText gave.
  if (!message.empty()) reply.message = message;
  // Codes from VELMORA2_FRONTEND_NO_DICTIONARY upward replace the HTTP status that LibraryFailure
  // chose; lower ones keep it. A code in this range without a case of its own is answered with
  // 422.
  if (status >= VELMORA2_FRONTEND_NO_DICTIONARY) {
    switch (status) {
      case VELMORA2_FRONTEND_BAD_CONTROL: reply.http = 400; break;
      case VELMORA2_FRONTEND_OUT_OF_MEMORY: reply.http = 503; break;
      case VELMORA2_FRONTEND_NO_DICTIONARY: reply.http = 501; break;
      default: reply.http = 422; break;
    }
  }
  return reply;
}

}  // namespace server
}  // namespace velmora2

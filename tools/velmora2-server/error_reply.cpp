// The HTTP status and JSON body of every failure the service reports.
#include "tools/velmora2-server/error_reply.h"

#include <nlohmann/json.hpp>

#include "tools/common/status_text.h"
#include "velmora2.h"

namespace velmora2 {
namespace server {

std::string ErrorReply::Json() const {
  nlohmann::json body;
  body["message"] = message;
  if (status >= 0) body["status"] = status;
  if (position >= 0) body["position"] = position;
  if (!character.empty()) body["character"] = character;
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ErrorReply BadRequest(const std::string& message) {
  ErrorReply reply;
  reply.http = 400;
  reply.message = message;
  return reply;
}

ErrorReply HttpFailure(int http, std::size_t maxBody) {
  ErrorReply reply;
  reply.http = http;
  switch (http) {
    case 404: reply.message = "no such path"; break;
    case 405: reply.message = "this path does not take that method"; break;
    case 408: reply.message = "the request took too long to arrive"; break;
    case 413: reply.message = "the request body is larger than " + std::to_string(maxBody) + " bytes"; break;
    case 414: reply.message = "the request line is too long"; break;
    default: reply.message = "the request failed with HTTP status " + std::to_string(http); break;
  }
  return reply;
}

ErrorReply LibraryFailure(int status) {
  ErrorReply reply;
  reply.status = status;
  reply.message = tools::StatusText(status);
  if (status >= VELMORA2_VOICE_DAMAGED) {
    reply.http = 500;
  } else if (status == VELMORA2_OUT_OF_MEMORY || status == VELMORA2_NO_WORK_AREA) {
    reply.http = 503;
  } else {
    reply.http = 422;
  }
  return reply;
}

}  // namespace server
}  // namespace velmora2

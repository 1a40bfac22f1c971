// The HTTP status and JSON body of every failure the service reports.
#ifndef VELMORA2_TOOLS_SERVER_ERROR_REPLY_H_
#define VELMORA2_TOOLS_SERVER_ERROR_REPLY_H_

#include <cstddef>
#include <string>

namespace velmora2 {
namespace server {

struct ErrorReply {
  int http = 400;
  std::string message;
  int status = -1;      // the library's status code, when it gave one
  long position = -1;   // character index (or byte offset of a body), when known
  std::string character;  // the character at `position`, when known

  std::string Json() const;
};

// A request the service cannot take: bad JSON, a missing or wrong field.
ErrorReply BadRequest(const std::string& message);

// A failure that the HTTP layer found before the service saw the request
// (no such path, a body over `maxBody` bytes, a time-out, a head too large).
ErrorReply HttpFailure(int http, std::size_t maxBody);

// The reason phrase of an HTTP status code.
const char* HttpReason(int http);

// The library's failure `status`: 422 for a fault of the text, 500 for a
// damaged voice image, 503 for memory.
ErrorReply LibraryFailure(int status);

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_ERROR_REPLY_H_

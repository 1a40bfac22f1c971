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
  long line = 0;        // of an SSML document: the 1-based line and column
  long column = 0;      // of the fault, 0 when not known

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

// A failure of the speech library's renderer: its `status` and its words.
// The engine's statuses are answered as LibraryFailure answers them; of
// the front end's, 400 for an option out of its range, 503 for memory, 501
// for a missing dictionary, 422 for a fault of the input (SSML included).
ErrorReply SpeechFailure(int status, const std::string& message);

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_ERROR_REPLY_H_

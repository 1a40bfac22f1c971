// Finds where one HTTP/1.1 request ends in the bytes a connection has
// received, enforcing the limits on its head and body while they arrive: a
// chunked body is counted chunk by chunk, so no body larger than the limit
// is ever held, however it is sent. A complete request is handed on with a
// plain Content-Length body (chunks joined, no Expect), which is what the
// HTTP layer behind it then reads from memory.
#ifndef VELMORA2_TOOLS_SERVER_REQUEST_FRAMER_H_
#define VELMORA2_TOOLS_SERVER_REQUEST_FRAMER_H_

#include <cstddef>
#include <string>

namespace velmora2 {
namespace server {

struct FramerLimits {
  std::size_t maxHead = 16 * 1024;      // request line and headers
  std::size_t maxRequestLine = 8192;
  std::size_t maxBody = 64 * 1024;      // body bytes (after joining chunks)
};

class RequestFramer {
 public:
  explicit RequestFramer(const FramerLimits& limits) : limits_(limits) {}

  enum class State { kIncomplete, kComplete, kRefused };
  struct Result {
    State state = State::kIncomplete;
    int http = 0;              // kRefused: the HTTP status to answer
    std::string message;       // kRefused: why
    bool expectsContinue = false;  // the head asks for "100 Continue" before its body
  };

  // Reads on in `received` (the connection's bytes from the start of this
  // request; earlier calls saw a prefix of it).
  Result Parse(const std::string& received);

  // After kComplete: the request as the HTTP layer reads it, and how many
  // bytes of `received` it took (the rest belongs to the next request).
  const std::string& request() const { return request_; }
  std::size_t consumed() const { return consumed_; }

  // Ready for the next request of the connection.
  void Reset();

 private:
  bool ParseHead(const std::string& received, Result& result);
  Result ParseChunks(const std::string& received);
  Result Refuse(int http, const std::string& message);
  Result Complete(std::size_t end);

  const FramerLimits limits_;
  std::size_t headEnd_ = 0;      // bytes of the head with its blank line; 0 while unknown
  std::size_t searchedTo_ = 0;   // the head's end is not before this
  std::string head_;             // the head as handed on, without its blank line
  bool chunked_ = false;
  bool expectsContinue_ = false;
  std::size_t length_ = 0;       // Content-Length
  std::size_t chunkAt_ = 0;      // chunked: where the next chunk line starts
  std::string body_;             // chunked: the data so far
  std::string request_;
  std::size_t consumed_ = 0;
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_REQUEST_FRAMER_H_

// One line per answered request, in the Common Log Format:
//   127.0.0.1 - - [04/Jan/2027:15:41:21 +0000] "POST /synthesize HTTP/1.1" 200 17614
#ifndef VELMORA2_TOOLS_SERVER_ACCESS_LOG_H_
#define VELMORA2_TOOLS_SERVER_ACCESS_LOG_H_

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>

namespace velmora2 {
namespace server {

class AccessLog {
 public:
  // Writes to `file` (not owned); nullptr: writes nothing.
  explicit AccessLog(std::FILE* file) : file_(file) {}

  // `requestLine` is "METHOD TARGET VERSION", or "-" when none was read.
  void Write(const std::string& client, const std::string& requestLine, int status, std::size_t bytes);

 private:
  std::FILE* const file_;
  std::mutex mutex_;
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_ACCESS_LOG_H_

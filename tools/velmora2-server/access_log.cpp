#include "tools/velmora2-server/access_log.h"

#include <ctime>

namespace velmora2 {
namespace server {

void AccessLog::Write(const std::string& client, const std::string& requestLine, int status, std::size_t bytes) {
  if (file_ == nullptr) return;
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char when[40];
  std::strftime(when, sizeof when, "%d/%b/%Y:%H:%M:%S +0000", &utc);
  // The request line is the client's: quotes, backslashes and control
  // characters in it are escaped so that a line cannot be forged.
  std::string quoted;
  for (const unsigned char c : requestLine) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      quoted += escaped;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  std::fprintf(file_, "%s - - [%s] \"%s\" %d %zu\n", client.c_str(), when, quoted.c_str(), status, bytes);
  std::fflush(file_);
}

}  // namespace server
}  // namespace velmora2

// Which Host headers the service answers, against DNS rebinding: a page of
// another site whose name is made to resolve to this machine sends its own
// name as Host, and is refused. Taken are "localhost", the loopback
// addresses, the address the service listens on, and, when it listens on
// every address (0.0.0.0, ::), any address literal; each with any port. A
// request without Host (HTTP/1.0) is taken: browsers always send one.
#ifndef VELMORA2_TOOLS_SERVER_HOST_CHECK_H_
#define VELMORA2_TOOLS_SERVER_HOST_CHECK_H_

#include <string>

namespace velmora2 {
namespace server {

class HostCheck {
 public:
  explicit HostCheck(const std::string& listenHost);

  // `present`: whether the request had a Host header at all.
  bool Accepts(bool present, const std::string& host) const;

 private:
  std::string listenHost_;
  bool anyAddress_ = false;
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_HOST_CHECK_H_

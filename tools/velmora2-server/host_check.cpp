/*
 * Brings the listening address, once, and each request's Host value to the same bare form, so that
 * plain string comparison can match them. Names that match neither "localhost" nor that address
 * must parse as an address literal; nothing is resolved.
 */
#include "tools/velmora2-server/host_check.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>

namespace velmora2 {
namespace server {
namespace {

// The name or address of a Host value or a listening address: without
// port, brackets and a final dot, in lower case.
std::string HostName(const std::string& value) {
  std::string name = value;
  if (!name.empty() && name[0] == '[') {
    const std::size_t close = name.find(']');
    name = close == std::string::npos ? name.substr(1) : name.substr(1, close - 1);
  } else if (std::count(name.begin(), name.end(), ':') == 1) {
    // Several colons mean an IPv6 address without brackets, kept whole: "::1" stays,
    // "localhost:8710" becomes "localhost".
    name = name.substr(0, name.find(':'));
  }
  if (!name.empty() && name.back() == '.') name.pop_back();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

enum class Address { kNone, kLoopback, kOther };

Address Classify(const std::string& name) {
  in_addr v4{};
  if (inet_pton(AF_INET, name.c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127 ? Address::kLoopback : Address::kOther;
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) {
    const bool mappedLoopback = IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    return IN6_IS_ADDR_LOOPBACK(&v6) || mappedLoopback ? Address::kLoopback : Address::kOther;
  }
  return Address::kNone;
}

}  // namespace

HostCheck::HostCheck(const std::string& listenHost) : listenHost_(HostName(listenHost)) {
  anyAddress_ = listenHost_ == "0.0.0.0" || listenHost_ == "::";
}

bool HostCheck::Accepts(bool present, const std::string& host) const {
  if (!present) return true;
  const std::string name = HostName(host);
  // A Host such as ":8710" leaves nothing, and must not equal an empty listenHost_.
  if (name.empty()) return false;
  if (name == "localhost" || name == listenHost_) return true;
  const Address address = Classify(name);
  return address == Address::kLoopback || (anyAddress_ && address == Address::kOther);
}

}  // namespace server
}  // namespace velmora2

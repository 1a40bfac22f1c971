#include "tools/velmora2-server/guarded_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "tools/velmora2-server/error_reply.h"

namespace velmora2 {
namespace server {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadSize = 16 * 1024;
constexpr int kTickMilliseconds = 100;  // how often deadlines are checked
// After a refusal the connection is read and dropped for a short while, so
// that closing it does not reset the answer away before the client has it.
constexpr auto kDrainTime = std::chrono::seconds(1);
constexpr std::size_t kDrainBytes = 256 * 1024;
constexpr std::size_t kLoggedLine = 1024;
// How long a worker waits for the next request of the connection it has
// just answered, when no other request waits.
constexpr int kLingerMilliseconds = 1;

const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";

// httplib hands each accepted socket to a task queue; this one runs the
// task on the accepting thread, where process_and_close_socket only passes
// the socket on.
class RunAtOnce : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> task) override { task(); }
  void shutdown() override {}
};

// Writes all of `data` to non-blocking `fd` by `deadline`.
bool SendAll(int fd, const char* data, std::size_t size, Clock::time_point deadline) {
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd wanted{fd, POLLOUT, 0};
    ::poll(&wanted, 1, static_cast<int>(std::min<long long>(left, 1000)));
  }
  return true;
}

// A complete request in memory for httplib to read; its answer goes to the
// socket.
class BufferedStream : public httplib::Stream {
 public:
  BufferedStream(const std::string& request, int fd, Clock::time_point deadline)
      : request_(request), fd_(fd), deadline_(deadline) {}

  bool is_readable() const override { return at_ < request_.size(); }
  bool is_writable() const override { return !failed_; }

  ssize_t read(char* ptr, size_t size) override {
    const std::size_t n = std::min(size, request_.size() - at_);
    std::memcpy(ptr, request_.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (failed_ || !SendAll(fd_, ptr, size, deadline_)) {
      failed_ = true;
      return -1;
    }
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(&getpeername, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(&getsockname, ip, port); }
  socket_t socket() const override { return fd_; }

  static void AddressOf(int fd, int (*query)(int, sockaddr*, socklen_t*), std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = 0;
    if (query(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
      const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
      inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
      port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
      const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
      inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
      port = ntohs(v6->sin6_port);
    }
    ip = text;
  }

 private:
  void Address(int (*query)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
    AddressOf(fd_, query, ip, port);
  }

  const std::string& request_;
  const int fd_;
  const Clock::time_point deadline_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

// The first line of a request, for the log.
std::string RequestLine(const std::string& bytes) {
  const std::size_t end = bytes.find("\r\n");
  if (end == std::string::npos || end == 0) return "-";
  return bytes.substr(0, std::min(end, kLoggedLine));
}

}  // namespace

struct GuardedServer::Connection {
  Connection(int socket, const FramerLimits& limits) : fd(socket), framer(limits) {}
  ~Connection() { ::close(fd); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Written by the watcher only; a worker has the connection in kWithWorker.
  enum class Phase { kIdle, kReading, kWithWorker, kDraining };

  const int fd;
  std::string client;
  std::string received;  // bytes of the next requests
  RequestFramer framer;
  Phase phase = Phase::kIdle;
  // Registered with epoll, and armed: each event disarms the socket
  // (EPOLLONESHOT) until it is armed again.
  bool registered = false;
  bool watched = false;
  bool armedByWorker = false;  // the worker armed it as it gave it back
  Clock::time_point since;     // the phase's start
  Clock::time_point deadline;  // the phase's end (not for kWithWorker)
  bool peerClosed = false;
  bool continued = false;      // "100 Continue" sent for this request
  std::size_t drained = 0;
  // The request with a worker, and what the worker found.
  std::string request;
  bool closeAfter = false;
  bool keep = false;
  int served = 0;
};

GuardedServer::GuardedServer(const ConnectionLimits& limits, std::string extraHeaders, AccessLog& log)
    : limits_(limits), extraHeaders_(std::move(extraHeaders)), log_(log) {
  new_task_queue = [] { return new RunAtOnce; };
  set_keep_alive_max_count(static_cast<std::size_t>(limits.requestsPerConnection));
  set_keep_alive_timeout(limits.idle.count());
  set_payload_max_length(limits.request.maxBody);
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = wake_;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
  watcher_ = std::thread([this] { Watch(); });
  for (int i = 0; i < limits.workers; ++i) workers_.emplace_back([this] { Work(); });
}

GuardedServer::~GuardedServer() { Shutdown(); }

void GuardedServer::Shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_.exchange(true)) return;
  }
  queued_.notify_all();
  Wake();
  watcher_.join();
  for (std::thread& worker : workers_) worker.join();
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
  returned_.clear();
  for (const int fd : accepted_) ::close(fd);
  accepted_.clear();
  ::close(epoll_);
  ::close(wake_);
}

GuardedServer::Load GuardedServer::Current() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return Load{running_, static_cast<int>(queue_.size()), held_};
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
      ::close(sock);
      return true;
    }
    accepted_.push_back(sock);
  }
  Wake();
  return true;
}

void GuardedServer::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

void GuardedServer::Watch() {
  epoll_event events[64];
  Clock::time_point nextCheck = Clock::now();
  while (!stopping_) {
    const int count = epoll_wait(epoll_, events, 64, kTickMilliseconds);
    // What the workers gave back comes first: an event of a socket that a
    // worker armed again is only collected once its connection is here.
    std::vector<int> accepted;
    std::vector<ConnectionPtr> returned;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      accepted.swap(accepted_);
      returned.swap(returned_);
    }
    for (const int socket : accepted) Take(socket);
    for (const ConnectionPtr& connection : returned) Returned(connection);
    for (int i = 0; i < count; ++i) {
      const int fd = events[i].data.fd;
      if (fd == wake_) {
        std::uint64_t ignored = 0;
        [[maybe_unused]] const ssize_t got = ::read(wake_, &ignored, sizeof ignored);
        continue;
      }
      const auto found = connections_.find(fd);
      // A copy: reading may close the connection and erase its entry.
      if (found != connections_.end()) Readable(ConnectionPtr(found->second));
    }
    if (Clock::now() >= nextCheck) {
      CheckDeadlines();
      nextCheck = Clock::now() + std::chrono::milliseconds(kTickMilliseconds);
    }
  }
  // Every connection ends now; a worker's write to one fails at once.
  for (const auto& entry : connections_) ::shutdown(entry.first, SHUT_RDWR);
  connections_.clear();
  perClient_.clear();
}

void GuardedServer::Take(int fd) {
  std::string client;
  int port = 0;
  BufferedStream::AddressOf(fd, &getpeername, client, port);
  if (!MakeRoom(client)) {
    ::close(fd);
    return;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  const int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  auto connection = std::make_shared<Connection>(fd, limits_.request);
  connection->client = client;
  connection->since = Clock::now();
  connection->deadline = connection->since + limits_.idle;
  StartWatching(*connection);
  connections_[fd] = connection;
  ++perClient_[client];
  std::lock_guard<std::mutex> lock(mutex_);
  held_ = static_cast<int>(connections_.size());
}

// Room for one more connection from `client`: when it or all clients are at
// their cap, the connection that has waited longest without a request for a
// worker goes (one being drained first, then an idle one, then one still
// sending); false when every held connection is with a worker.
bool GuardedServer::MakeRoom(const std::string& client) {
  const auto mine = perClient_.find(client);
  const bool clientFull = mine != perClient_.end() && mine->second >= limits_.connectionsPerClient;
  const bool allFull = static_cast<int>(connections_.size()) >= limits_.connections;
  if (!clientFull && !allFull) return true;
  const auto rank = [](Connection::Phase phase) {
    return phase == Connection::Phase::kDraining ? 0 : phase == Connection::Phase::kIdle ? 1 : 2;
  };
  ConnectionPtr oldest;
  for (const auto& entry : connections_) {
    const ConnectionPtr& candidate = entry.second;
    if (candidate->phase == Connection::Phase::kWithWorker || (clientFull && candidate->client != client)) continue;
    if (!oldest || rank(candidate->phase) < rank(oldest->phase) ||
        (rank(candidate->phase) == rank(oldest->phase) && candidate->since < oldest->since)) {
      oldest = candidate;
    }
  }
  if (!oldest) return false;
  Close(oldest);
  return true;
}

void GuardedServer::Readable(const ConnectionPtr& connection) {
  connection->watched = false;  // the event disarmed it
  Reading(connection);
  if (connections_.count(connection->fd) != 0 && connection->phase != Connection::Phase::kWithWorker) {
    StartWatching(*connection);
  }
}

void GuardedServer::Reading(const ConnectionPtr& connection) {
  char buffer[kReadSize];
  for (;;) {
    const ssize_t n = ::recv(connection->fd, buffer, sizeof buffer, 0);
    if (n == 0) {
      connection->peerClosed = true;
      break;
    }
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      if (errno == EINTR) continue;
      Close(connection);
      return;
    }
    if (connection->phase == Connection::Phase::kDraining) {
      connection->drained += static_cast<std::size_t>(n);
      if (connection->drained > kDrainBytes) {
        Close(connection);
        return;
      }
      continue;
    }
    if (connection->phase == Connection::Phase::kIdle) {
      connection->phase = Connection::Phase::kReading;
      connection->since = Clock::now();
      connection->deadline = connection->since + limits_.requestDeadline;
    }
    connection->received.append(buffer, static_cast<std::size_t>(n));
    // Enough for the framer to refuse what is too large; the rest waits
    // in the socket.
    if (connection->received.size() > limits_.request.maxHead + 2 * limits_.request.maxBody + 2 * kReadSize) break;
  }
  if (connection->phase == Connection::Phase::kDraining) {
    if (connection->peerClosed) Close(connection);
    return;
  }
  Frame(connection);
  // A client that has closed its side gets the answers to the requests it
  // completed; one it left incomplete cannot be answered.
  // (The phase first: a worker may have the connection now.)
  if (connection->phase != Connection::Phase::kWithWorker && connection->phase != Connection::Phase::kDraining &&
      connection->peerClosed) {
    Close(connection);
  }
}

void GuardedServer::Frame(const ConnectionPtr& connection) {
  while (connection->phase == Connection::Phase::kReading && !connection->received.empty()) {
    const RequestFramer::Result result = connection->framer.Parse(connection->received);
    if (result.expectsContinue && !connection->continued) {
      connection->continued = true;
      ::send(connection->fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    if (result.state == RequestFramer::State::kIncomplete) return;
    if (result.state == RequestFramer::State::kRefused) {
      Refuse(connection, result.http, result.message);
      return;
    }
    TakeRequest(*connection);
    std::unique_lock<std::mutex> lock(mutex_);
    // Room: the bound, plus a place for each worker that is free now, and
    // at least one place: a worker that has just sent its answer counts as
    // running until it is back, and the client may already have sent the
    // next request.
    if (static_cast<int>(queue_.size()) >= std::max(1, limits_.queueBound + limits_.workers - running_)) {
      lock.unlock();
      // No room to wait: 503 at once, and the connection reads on.
      const std::string answer = ErrorAnswer(503, "the server is busy: its queue of requests is full",
                                             connection->closeAfter);
      ::send(connection->fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      log_.Write(connection->client, RequestLine(connection->request), 503, answer.size() - answer.find("\r\n\r\n") - 4);
      connection->request.clear();
      ++connection->served;
      if (connection->closeAfter) {
        Refuse(connection, 0, "");
        return;
      }
      connection->since = Clock::now();
      if (connection->received.empty()) {
        connection->phase = Connection::Phase::kIdle;
        connection->deadline = connection->since + limits_.idle;
      } else {
        connection->deadline = connection->since + limits_.requestDeadline;
      }
      continue;
    }
    if (connection->watched) {
      // Armed (a pipelined request read on from a given-back connection):
      // no event may come while a worker has it.
      epoll_ctl(epoll_, EPOLL_CTL_DEL, connection->fd, nullptr);
      connection->registered = false;
      connection->watched = false;
    }
    connection->phase = Connection::Phase::kWithWorker;
    connection->since = Clock::now();
    queue_.push_back(connection);
    lock.unlock();
    queued_.notify_one();
    return;
  }
}

void GuardedServer::TakeRequest(Connection& connection) const {
  connection.request = connection.framer.request();
  connection.received.erase(0, connection.framer.consumed());
  connection.framer.Reset();
  connection.continued = false;
  // A client that has closed its side gets "Connection: close" on the
  // answer to the last request it sent.
  connection.closeAfter = (connection.peerClosed && connection.received.empty()) ||
                          connection.served + 1 >= limits_.requestsPerConnection;
}

void GuardedServer::Returned(const ConnectionPtr& connection) {
  if (connections_.find(connection->fd) == connections_.end()) return;
  if (!connection->keep) {
    Refuse(connection, 0, "");
    return;
  }
  connection->phase = connection->received.empty() ? Connection::Phase::kIdle : Connection::Phase::kReading;
  connection->since = Clock::now();
  connection->deadline =
      connection->since + (connection->received.empty() ? limits_.idle : limits_.requestDeadline);
  if (connection->armedByWorker) connection->watched = true;
  connection->armedByWorker = false;
  StartWatching(*connection);
  Frame(connection);
  // (The phase first: a worker may have the connection now.)
  if (connection->phase != Connection::Phase::kWithWorker && connection->phase != Connection::Phase::kDraining &&
      connection->peerClosed) {
    Close(connection);
  }
}

void GuardedServer::CheckDeadlines() {
  const Clock::time_point now = Clock::now();
  std::vector<ConnectionPtr> expired;
  for (const auto& entry : connections_) {
    if (entry.second->phase != Connection::Phase::kWithWorker && entry.second->deadline <= now) {
      expired.push_back(entry.second);
    }
  }
  for (const ConnectionPtr& connection : expired) {
    if (connection->phase == Connection::Phase::kReading) {
      Refuse(connection, 408, "");
    } else {
      Close(connection);
    }
  }
}

// Answers `http` (none for 0) with Connection: close, then drains the
// connection until the client closes it or the drain ends.
void GuardedServer::Refuse(const ConnectionPtr& connection, int http, const std::string& message) {
  if (http != 0) {
    const std::string answer = ErrorAnswer(http, message, true);
    ::send(connection->fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    log_.Write(connection->client, RequestLine(connection->received), http,
               answer.size() - answer.find("\r\n\r\n") - 4);
  }
  ::shutdown(connection->fd, SHUT_WR);
  connection->received.clear();
  connection->received.shrink_to_fit();
  connection->framer.Reset();
  connection->phase = Connection::Phase::kDraining;
  connection->since = Clock::now();
  connection->deadline = connection->since + kDrainTime;
  connection->drained = 0;
  if (connection->peerClosed) {
    Close(connection);
    return;
  }
  StartWatching(*connection);
}

void GuardedServer::StartWatching(Connection& connection) {
  if (connection.watched) return;
  Arm(connection.fd, connection.registered);
  connection.registered = true;
  connection.watched = true;
}

void GuardedServer::Arm(int fd, bool registered) {
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
  event.data.fd = fd;
  epoll_ctl(epoll_, registered ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &event);
}

void GuardedServer::Close(const ConnectionPtr& connection) {
  if (connection->registered) epoll_ctl(epoll_, EPOLL_CTL_DEL, connection->fd, nullptr);
  connection->registered = false;
  connection->watched = false;
  const auto client = perClient_.find(connection->client);
  if (client != perClient_.end() && --client->second <= 0) perClient_.erase(client);
  connections_.erase(connection->fd);
  std::lock_guard<std::mutex> lock(mutex_);
  held_ = static_cast<int>(connections_.size());
}

std::string GuardedServer::ErrorAnswer(int http, const std::string& message, bool close) const {
  ErrorReply error = HttpFailure(http, limits_.request.maxBody);
  if (!message.empty()) error.message = message;
  const std::string body = error.Json();
  std::string answer = "HTTP/1.1 " + std::to_string(http) + " " + HttpReason(http) + "\r\n" +
                       "Content-Type: application/json\r\n" + "Content-Length: " + std::to_string(body.size()) +
                       "\r\n" + extraHeaders_;
  if (http == 503) answer += "Retry-After: 1\r\n";
  answer += close ? "Connection: close\r\n" : "Keep-Alive: timeout=" + std::to_string(limits_.idle.count()) + "\r\n";
  return answer + "\r\n" + body;
}

void GuardedServer::Work() {
  for (;;) {
    ConnectionPtr connection;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      connection = std::move(queue_.front());
      queue_.pop_front();
      ++running_;
    }
    if (Clock::now() - connection->since > limits_.maxWait) {
      const std::string answer =
          ErrorAnswer(503, "the server is busy: no worker became free in time", connection->closeAfter);
      const bool sent = SendAll(connection->fd, answer.data(), answer.size(), Clock::now() + limits_.writeDeadline);
      log_.Write(connection->client, RequestLine(connection->request), 503,
                 answer.size() - answer.find("\r\n\r\n") - 4);
      ++connection->served;
      connection->keep = sent && !connection->closeAfter;
    } else {
      Answer(connection);
      while (connection->keep && NextRequestAtOnce(*connection)) Answer(connection);
    }
    connection->request.clear();
    connection->request.shrink_to_fit();
    // A kept connection with nothing more to read is armed here, so that
    // the watcher need not wake for it: its next request wakes it. That is
    // done under the lock, before the watcher can take the connection.
    const bool quiet = connection->keep && connection->received.empty() && connection->registered;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --running_;
      if (quiet && !stopping_) {
        connection->armedByWorker = true;
        Arm(connection->fd, true);
      }
      returned_.push_back(std::move(connection));
    }
    if (!quiet) Wake();
  }
}

// A kept-alive client commonly sends its next request as soon as it has the
// answer. While no other request waits, the worker waits for it a moment
// and answers it too, which spares two hand-overs between threads; any
// other outcome (nothing yet, part of a request, a refusal) goes back to
// the watcher, which reads on from the same bytes.
bool GuardedServer::NextRequestAtOnce(Connection& connection) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!queue_.empty() || stopping_) return false;
    // While it waits the worker counts as free, so that a request on
    // another connection is queued for it, not refused for want of room.
    --running_;
  }
  bool complete = false;
  pollfd wanted{connection.fd, POLLIN, 0};
  if (::poll(&wanted, 1, kLingerMilliseconds) == 1) {
    char buffer[kReadSize];
    for (;;) {
      const ssize_t n = ::recv(connection.fd, buffer, sizeof buffer, 0);
      if (n == 0) connection.peerClosed = true;
      if (n <= 0) break;
      connection.received.append(buffer, static_cast<std::size_t>(n));
      if (connection.received.size() > limits_.request.maxHead + limits_.request.maxBody) break;
    }
    complete = connection.framer.Parse(connection.received).state == RequestFramer::State::kComplete;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++running_;
    // A request queued meanwhile came first: this one goes back to the
    // watcher, which queues it from the bytes already read.
    if (!queue_.empty()) complete = false;
  }
  if (!complete) return false;
  TakeRequest(connection);
  return true;
}

void GuardedServer::Answer(const ConnectionPtr& connection) {
  BufferedStream stream(connection->request, connection->fd, Clock::now() + limits_.writeDeadline);
  bool closed = false;
  const bool answered = process_request(stream, connection->closeAfter, closed, nullptr);
  ++connection->served;
  connection->keep = answered && !closed && !connection->closeAfter && stream.is_writable();
}

}  // namespace server
}  // namespace velmora2

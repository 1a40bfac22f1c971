// The HTTP server of the service: httplib's routing and answers behind a
// front of its own that decides what reaches them.
//
// httplib gives each connection a thread of its pool for the connection's
// whole life, reading with a deadline per read only, so that slow or idle
// clients (slowloris, kept-alive connections) hold every thread; and it
// reads a chunked body whole before any limit applies. Here one thread
// watches every connection (epoll) and reads each request, head and body,
// under the limits below; only a complete request goes on, through one
// queue in arrival order, to the workers, each of which answers it with
// httplib (Server::process_request on the request in memory) and gives the
// connection back. So a worker is never held by a client that is still
// sending, and no request waits unseen: past `maxWait` in the queue it gets
// 503 with Retry-After.
#ifndef VELMORA2_TOOLS_SERVER_GUARDED_SERVER_H_
#define VELMORA2_TOOLS_SERVER_GUARDED_SERVER_H_

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/velmora2-server/access_log.h"
#include "tools/velmora2-server/request_framer.h"

namespace velmora2 {
namespace server {

struct ConnectionLimits {
  FramerLimits request;                        // head and body sizes
  std::chrono::seconds requestDeadline{10};    // a whole request, from its first byte
  std::chrono::seconds writeDeadline{10};      // a whole answer
  std::chrono::seconds idle{5};                // a kept-alive connection between requests
  int requestsPerConnection = 100;
  int connections = 512;                       // held at once, in all
  int connectionsPerClient = 256;              // held at once from one address
  int workers = 1;                             // requests answered at once
  int queueBound = 64;                         // complete requests waiting for a worker
  std::chrono::milliseconds maxWait{2000};     // a request's longest wait for a worker
};

class GuardedServer : public httplib::Server {
 public:
  // `extraHeaders` ("Name: value\r\n"...) go on the answers the front
  // writes itself (CORS); `log` may write nothing.
  GuardedServer(const ConnectionLimits& limits, std::string extraHeaders, AccessLog& log);
  ~GuardedServer() override;

  // Closes every connection and stops the threads; call after listening
  // has ended (stop()).
  void Shutdown();

  struct Load {
    int running;  // requests being answered
    int waiting;  // complete requests waiting for a worker
    int connections;
  };
  Load Current() const;

 private:
  struct Connection;
  using ConnectionPtr = std::shared_ptr<Connection>;

  // Called by httplib for each accepted socket (on its accepting thread,
  // through a task queue that runs tasks at once): hands it to the front.
  bool process_and_close_socket(socket_t sock) override;

  void Watch();
  void Work();
  void Take(int fd);
  void Readable(const ConnectionPtr& connection);
  void Reading(const ConnectionPtr& connection);
  void Frame(const ConnectionPtr& connection);
  void Returned(const ConnectionPtr& connection);
  void CheckDeadlines();
  bool MakeRoom(const std::string& client);
  void Refuse(const ConnectionPtr& connection, int http, const std::string& message);
  void Close(const ConnectionPtr& connection);
  // Registers the connection's socket with epoll, when it is not.
  void StartWatching(Connection& connection);
  // Arms `fd` for one event (adds it to epoll unless `registered`).
  void Arm(int fd, bool registered);
  void Answer(const ConnectionPtr& connection);
  bool NextRequestAtOnce(Connection& connection);
  void TakeRequest(Connection& connection) const;
  void Wake();
  std::string ErrorAnswer(int http, const std::string& message, bool close) const;

  const ConnectionLimits limits_;
  const std::string extraHeaders_;
  AccessLog& log_;
  int epoll_ = -1;
  int wake_ = -1;  // eventfd: new sockets or connections given back
  std::atomic<bool> stopping_{false};

  // The watcher's own: every connection it holds, by socket.
  std::map<int, ConnectionPtr> connections_;
  std::map<std::string, int> perClient_;

  mutable std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<ConnectionPtr> queue_;      // complete requests, oldest first
  std::vector<int> accepted_;            // sockets not yet taken by the watcher
  std::vector<ConnectionPtr> returned_;  // connections the workers are done with
  int running_ = 0;
  int held_ = 0;

  std::thread watcher_;
  std::vector<std::thread> workers_;
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_GUARDED_SERVER_H_

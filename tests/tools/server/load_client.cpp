// Load on a running velmora2-server: CLIENTS connections on loopback each
// post the same /synthesize request again and again for SECONDS seconds.
// Every answer must be 200 with exactly the image of the first request (the
// library is deterministic), so a wrong, cut or mixed-up answer fails the
// run. Prints the requests per second and the latency percentiles.
//
//   server_load_client PORT CLIENTS SECONDS PHONETIC
//
// Exits 0 when every answer was right, 1 otherwise.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct ClientResult {
  std::vector<double> latencies;  // milliseconds
  long wrong = 0;
  std::string firstFault;
};

double Percentile(std::vector<double>& sorted, double fraction) {
  if (sorted.empty()) return 0.0;
  const std::size_t index = std::min(sorted.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(sorted.size())));
  return sorted[index];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: server_load_client PORT CLIENTS SECONDS PHONETIC\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const int clients = std::atoi(argv[2]);
  const double seconds = std::atof(argv[3]);
  const std::string body = nlohmann::json{{"phonetic", argv[4]}}.dump();
  const char* type = "application/json";

  httplib::Client first("127.0.0.1", port);
  const httplib::Result reference = first.Post("/synthesize", body, type);
  if (!reference || reference->status != 200) {
    std::fprintf(stderr, "server_load_client: the first request failed\n");
    return 1;
  }
  const std::string expected = reference->body;

  std::vector<ClientResult> results(static_cast<std::size_t>(clients));
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      ClientResult& result = results[static_cast<std::size_t>(c)];
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      // Headers and body are two writes; a browser would not hold the
      // second back for the first one's acknowledgement either.
      client.set_tcp_nodelay(true);
      client.set_read_timeout(60, 0);
      while (Clock::now() < end) {
        const Clock::time_point sent = Clock::now();
        const httplib::Result answer = client.Post("/synthesize", body, type);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        result.latencies.push_back(ms);
        std::string fault;
        if (!answer) {
          fault = "no answer: " + httplib::to_string(answer.error());
        } else if (answer->status != 200) {
          fault = "HTTP " + std::to_string(answer->status) + ": " + answer->body.substr(0, 200);
        } else if (answer->get_header_value("Content-Type") != "audio/wav") {
          fault = "Content-Type " + answer->get_header_value("Content-Type");
        } else if (answer->body != expected) {
          fault = "an image of " + std::to_string(answer->body.size()) + " bytes that differs from the first";
        }
        if (!fault.empty()) {
          if (result.wrong++ == 0) result.firstFault = fault;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  std::vector<double> all;
  long wrong = 0;
  std::string fault;
  for (const ClientResult& result : results) {
    all.insert(all.end(), result.latencies.begin(), result.latencies.end());
    wrong += result.wrong;
    if (fault.empty()) fault = result.firstFault;
  }
  std::sort(all.begin(), all.end());
  std::printf("load: %d clients, %.1f s, %zu requests, %ld wrong, image %zu bytes\n", clients, elapsed, all.size(),
              wrong, expected.size());
  std::printf("load: %.1f requests/s, latency p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
              static_cast<double>(all.size()) / elapsed, Percentile(all, 0.50), Percentile(all, 0.99),
              all.empty() ? 0.0 : all.back());
  if (wrong != 0) {
    std::fprintf(stderr, "server_load_client: %ld wrong answers; the first: %s\n", wrong, fault.c_str());
    return 1;
  }
  if (all.empty()) {
    std::fprintf(stderr, "server_load_client: no request completed\n");
    return 1;
  }
  return 0;
}

// velmora2-server: a local speech service and the page that edits accents.
//
//   velmora2-server [--host ADDRESS] [--port N] [--voices DIR] [--page DIR]
//                   [--workers N] [--queue N] [--max-body BYTES] [--max-text BYTES]
//                   [--cors ORIGIN]
//
// Listens on 127.0.0.1:8710 unless told otherwise; --port 0 takes a free
// port. Once listening it prints "listening on http://HOST:PORT/" on
// standard output. SIGINT or SIGTERM stops it.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tools/velmora2-server/service.h"
#include "tools/velmora2-server/text_source.h"
#include "tools/velmora2-server/voice_library.h"

namespace {

void PrintUsage() {
  std::fprintf(stderr,
               "usage: velmora2-server [--host ADDRESS] [--port N] [--voices DIR] [--page DIR]\n"
               "                       [--workers N] [--queue N] [--max-body BYTES] [--max-text BYTES]\n"
               "                       [--cors ORIGIN]\n"
               "defaults: --host 127.0.0.1 --port 8710 --voices %s --page %s\n"
               "          --workers (the core count) --queue 64 --max-body 65536 --max-text 4096; no CORS\n",
               VELMORA2_VOICE_FOLDER, VELMORA2_PAGE_FOLDER);
}

bool ReadCount(const char* text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  long port = 8710;
  std::string voiceFolder = VELMORA2_VOICE_FOLDER;
  velmora2::server::ServiceSettings settings;
  settings.pageFolder = VELMORA2_PAGE_FOLDER;
  settings.limits.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long number = 0;
    bool ok = value != nullptr;
    if (arg == "-h" || arg == "--help") {
      PrintUsage();
      return 0;
    } else if (!ok) {
      PrintUsage();
      return 2;
    } else if (arg == "--host") {
      host = value;
    } else if (arg == "--port") {
      ok = ReadCount(value, 0, 65535, port);
    } else if (arg == "--voices") {
      voiceFolder = value;
    } else if (arg == "--page") {
      settings.pageFolder = value;
    } else if (arg == "--cors") {
      settings.corsOrigin = value;
    } else if (arg == "--workers") {
      ok = ReadCount(value, 1, 1024, number);
      settings.limits.workers = static_cast<int>(number);
    } else if (arg == "--queue") {
      ok = ReadCount(value, 0, 4096, number);
      settings.limits.queueBound = static_cast<int>(number);
    } else if (arg == "--max-body") {
      ok = ReadCount(value, 1, 64L << 20, number);
      settings.limits.maxBody = static_cast<std::size_t>(number);
    } else if (arg == "--max-text") {
      ok = ReadCount(value, 1, 1L << 20, number);
      settings.limits.maxText = static_cast<std::size_t>(number);
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "velmora2-server: bad argument %s %s\n", arg.c_str(), value ? value : "");
      PrintUsage();
      return 2;
    }
    ++i;
  }

  velmora2::server::VoiceLibrary voices;
  std::vector<std::string> warnings;
  voices.Load(voiceFolder, warnings);
  for (const std::string& warning : warnings) std::fprintf(stderr, "velmora2-server: voice left out: %s\n", warning.c_str());

  // SIGINT and SIGTERM are taken by one thread that stops the server; every
  // other thread, httplib's included, inherits the blocked mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  const velmora2::server::NoTextSource text;
  velmora2::server::Service service(settings, voices, text);
  httplib::Server server;
  if (!service.Install(server)) {
    std::fprintf(stderr, "velmora2-server: cannot serve the page folder %s\n", settings.pageFolder.c_str());
    return 1;
  }
  int bound = static_cast<int>(port);
  if (port == 0) {
    bound = server.bind_to_any_port(host);
  } else if (!server.bind_to_port(host, bound)) {
    bound = -1;
  }
  if (bound <= 0) {
    std::fprintf(stderr, "velmora2-server: cannot listen on %s port %ld\n", host.c_str(), port);
    return 1;
  }
  std::thread stopper([&server, stopSignals] {
    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    server.stop();
  });
  std::printf("listening on http://%s:%d/\n", host.c_str(), bound);
  std::fflush(stdout);
  const bool served = server.listen_after_bind();
  // The stopper waits for a signal; after a failed listen send it one.
  if (!served || server.is_running()) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return served ? 0 : 1;
}

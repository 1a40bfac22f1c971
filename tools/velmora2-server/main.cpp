// velmora2-server: a local speech service and the page that edits accents.
//
//   velmora2-server [--host ADDRESS] [--port N] [--voices DIR]... [--page DIR]
//                   [--workers N] [--queue N] [--max-body BYTES] [--max-text BYTES]
//                   [--timeout SECONDS] [--connections N] [--per-client N]
//                   [--cors ORIGIN] [--access-log FILE|-]
//
// Listens on 127.0.0.1:8710 unless told otherwise; --port 0 takes a free
// port. Voices are looked up where velmora2-say looks for them unless
// --voices names the folders; the page is the installed one beside the
// program (PREFIX/share/velmora2/page), else the source tree's. Once listening it prints "listening on http://HOST:PORT/" on
// standard output. SIGINT or SIGTERM stops it.
#include <httplib.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/common/number_argument.h"
#include "tools/common/voice_choice.h"
#include "tools/common/worker_threads.h"
#include "tools/velmora2-server/access_log.h"
#include "tools/velmora2-server/frontend_speech_source.h"
#include "tools/velmora2-server/frontend_text_source.h"
#include "tools/velmora2-server/guarded_server.h"
#include "tools/velmora2-server/service.h"
#include "tools/velmora2-server/speech_source.h"
#include "tools/velmora2-server/text_source.h"
#include "tools/velmora2-server/voice_library.h"

namespace {

namespace fs = std::filesystem;

constexpr int kListenBacklog = 512;
// glibc gives each thread that allocates its own arena, up to 8 a core, and
// keeps what the front end's analyses freed in each: some 4 GB under
// ordinary text requests on many cores. Two arenas keep it near the
// memory the requests in flight need.
constexpr int kMallocArenas = 2;
// File descriptors kept free beyond the connections: the voices, the page's
// files, the listening socket.
constexpr rlim_t kSpareDescriptors = 64;
constexpr int kReceiveBuffer = 64 * 1024;

// The installed page beside the program, or the one the server was built
// with.
std::string DefaultPageFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path installed = program.parent_path().parent_path() / "share" / "velmora2" / "page";
    if (fs::is_regular_file(installed / "index.html", error)) return installed.string();
  }
  return VELMORA2_PAGE_FOLDER;
}

void PrintUsage() {
  std::fprintf(stderr,
               "usage: velmora2-server [--host ADDRESS] [--port N] [--voices DIR]... [--page DIR]\n"
               "                       [--workers N] [--queue N] [--max-body BYTES] [--max-text BYTES]\n"
               "                       [--timeout SECONDS] [--connections N] [--per-client N]\n"
               "                       [--cors ORIGIN] [--access-log FILE|-]\n"
               "defaults: --host 127.0.0.1 --port 8710 --page %s\n"
               "          --workers (the core count) --queue 64 --max-body 65536 --max-text 4096\n"
               "          --timeout 10 (reading a whole request, writing an answer)\n"
               "          --connections 512 --per-client 256 (held at once); no CORS; no access log\n"
               "          (--access-log - writes it to standard error)\n"
               "voices: the folders given with --voices, else $VELMORA2_VOICES, the installed voices\n"
               "        and %s\n",
               DefaultPageFolder().c_str(), VELMORA2_VOICE_FOLDER);
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  long port = 8710;
  std::vector<std::string> voiceFolders;
  velmora2::server::ServiceSettings settings;
  std::string accessLog;
  mallopt(M_ARENA_MAX, kMallocArenas);
  settings.pageFolder = DefaultPageFolder();
  settings.connection.workers = velmora2::tools::CoreCount();
  // Every option takes a value: the options and their values come in pairs.
  for (int i = 1; i < argc; i += 2) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long number = 0;
    bool ok = value != nullptr;
    std::string error;
    const auto count = [&](long low, long high) {
      return velmora2::tools::ParseWholeNumber(value, low, high, number, error);
    };
    if (arg == "-h" || arg == "--help") {
      PrintUsage();
      return 0;
    } else if (!ok) {
      PrintUsage();
      return 2;
    } else if (arg == "--host") {
      host = value;
      ok = !host.empty();
      if (!ok) error = "give an address, such as 127.0.0.1, ::1 or 0.0.0.0";
    } else if (arg == "--port") {
      ok = count(0, 65535);
      port = number;
    } else if (arg == "--voices") {
      voiceFolders.push_back(value);
    } else if (arg == "--page") {
      settings.pageFolder = value;
    } else if (arg == "--cors") {
      settings.corsOrigin = value;
    } else if (arg == "--access-log") {
      accessLog = value;
      ok = !accessLog.empty();
    } else if (arg == "--workers") {
      ok = count(1, 1024);
      settings.connection.workers = static_cast<int>(number);
    } else if (arg == "--queue") {
      ok = count(0, 4096);
      settings.connection.queueBound = static_cast<int>(number);
    } else if (arg == "--max-body") {
      ok = count(1, 64L << 20);
      settings.connection.request.maxBody = static_cast<std::size_t>(number);
    } else if (arg == "--timeout") {
      ok = count(1, 3600);
      settings.connection.requestDeadline = std::chrono::seconds(number);
      settings.connection.writeDeadline = std::chrono::seconds(number);
    } else if (arg == "--connections") {
      ok = count(1, 65536);
      settings.connection.connections = static_cast<int>(number);
    } else if (arg == "--per-client") {
      ok = count(1, 65536);
      settings.connection.connectionsPerClient = static_cast<int>(number);
    } else if (arg == "--max-text") {
      ok = count(1, 1L << 20);
      settings.maxText = static_cast<std::size_t>(number);
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "velmora2-server: bad argument %s %s%s%s\n", arg.c_str(), value ? value : "",
                   error.empty() ? "" : ": ", error.c_str());
      PrintUsage();
      return 2;
    }
  }

  settings.host = host;

  std::FILE* logFile = nullptr;
  if (accessLog == "-") {
    logFile = stderr;
  } else if (!accessLog.empty()) {
    logFile = std::fopen(accessLog.c_str(), "a");
    if (logFile == nullptr) {
      std::fprintf(stderr, "velmora2-server: cannot open the access log %s: %s\n", accessLog.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  velmora2::server::AccessLog log(logFile);

  // Every connection held is a descriptor: the soft limit is raised to the
  // hard one, and the connections are kept below it.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur > kSpareDescriptors) {
      const rlim_t room = files.rlim_cur - kSpareDescriptors;
      if (static_cast<rlim_t>(settings.connection.connections) > room) {
        settings.connection.connections = static_cast<int>(room);
      }
    }
  }

  velmora2::server::VoiceLibrary voices;
  std::vector<std::string> warnings;
  for (const std::string& folder : voiceFolders) {
    std::error_code folderError;
    if (!fs::is_directory(folder, folderError)) {
      std::fprintf(stderr, "velmora2-server: --voices %s: %s\n", folder.c_str(),
                   fs::exists(folder, folderError) ? "not a folder" : "no such folder");
    }
  }
  if (voiceFolders.empty()) voiceFolders = velmora2::tools::VoiceFolders(VELMORA2_VOICE_FOLDER);
  voices.Load(voiceFolders, warnings);
  for (const std::string& warning : warnings) std::fprintf(stderr, "velmora2-server: voice left out: %s\n", warning.c_str());

  // SIGINT and SIGTERM are taken by one thread that stops the server; every
  // other thread, httplib's included, inherits the blocked mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

#ifdef VELMORA2_SERVER_WITH_FRONTEND
  const velmora2::server::FrontendTextSource text;
  if (!text.Available()) std::fprintf(stderr, "velmora2-server: %s\n", text.Unavailable().c_str());
  const velmora2::server::FrontendSpeechSource speech(text.Handle());
#else
  const velmora2::server::NoTextSource text;
  const velmora2::server::NoSpeechSource speech;
#endif
  velmora2::server::Service service(settings, voices, text, speech, log);
  std::string extraHeaders;
  if (!settings.corsOrigin.empty()) extraHeaders = "Access-Control-Allow-Origin: " + settings.corsOrigin + "\r\n";
  velmora2::server::GuardedServer server(settings.connection, extraHeaders, log);
  if (!service.Install(server)) {
    std::fprintf(stderr, "velmora2-server: cannot serve the page folder %s\n", settings.pageFolder.c_str());
    return 1;
  }
  // The listening socket takes SO_REUSEADDR only, so that a restart can
  // bind the port at once; httplib's default would add SO_REUSEPORT, with
  // which a second server could bind the same port and take half of its
  // connections.
  int listening = -1;
  server.set_socket_options([&listening](socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The connections inherit a fixed receive buffer: the kernel would
    // otherwise let each grow to megabytes of what a client sends ahead.
    setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
    listening = socket;
  });
  int bound = static_cast<int>(port);
  errno = 0;
  if (port == 0) {
    bound = server.bind_to_any_port(host);
  } else if (!server.bind_to_port(host, bound)) {
    bound = -1;
  }
  if (bound <= 0) {
    // httplib keeps the system's error of the failed bind or listen; with
    // none, the address did not resolve.
    const int reason = errno;
    std::fprintf(stderr, "velmora2-server: cannot listen on %s port %ld: %s\n", host.c_str(), port,
                 reason != 0 ? std::strerror(reason) : "the address cannot be resolved");
    return 1;
  }
  // Debian's httplib listens with a backlog of 5, so that a burst of new
  // connections overflows it and clients wait a second for the SYN to be
  // sent again. listen() on a listening socket sets a new backlog.
  if (listening >= 0) listen(listening, kListenBacklog);
  // httplib's stop() does nothing until listening has begun, and a signal
  // may come as soon as the line above is out: it is repeated until
  // listening has ended.
  std::atomic<bool> listened{false};
  std::thread stopper([&server, &listened, stopSignals] {
    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    while (!listened) {
      server.stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  // An IPv6 address goes in brackets in a URL.
  const bool ipv6 = host.find(':') != std::string::npos && host.front() != '[';
  std::printf("listening on http://%s%s%s:%d/\n", ipv6 ? "[" : "", host.c_str(), ipv6 ? "]" : "", bound);
  std::fflush(stdout);
  const bool served = server.listen_after_bind();
  listened = true;
  // The stopper may still wait for a signal (a failed listen): it gets one.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  server.Shutdown();
  if (logFile != nullptr && logFile != stderr) std::fclose(logFile);
  return served ? 0 : 1;
}

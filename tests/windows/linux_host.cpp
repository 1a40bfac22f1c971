// The Linux reference: runs the case table through libvelmora2.so, linked
// as any host links it.
//
//   velmora2-linux-host VOICE-IMAGE OUTPUT-FOLDER
#include <cstdio>
#include <thread>
#include <vector>

#include "tests/windows/case_runner.h"
#include "velmora2.h"

namespace {

using velmora2::windows_test::ThreadJob;

bool RunThreads(std::vector<ThreadJob>& jobs) {
  std::vector<std::thread> threads;
  for (ThreadJob& job : jobs) threads.emplace_back([&job] { velmora2::windows_test::RunThreadJob(job); });
  for (std::thread& thread : threads) thread.join();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s VOICE-IMAGE OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  velmora2::windows_test::Api api;
  api.synthe = &Velmora2_Synthe;
  api.freeWave = &Velmora2_FreeWave;
  return velmora2::windows_test::RunHost(api, argv[1], argv[2], &RunThreads);
}

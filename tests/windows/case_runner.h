// Runs the case table through the two exported functions, as loaded by a
// host program, and writes what came back: one line per case in
// index.txt, and the image of every case that returned one as NAME.wav.
// The Windows host and the Linux host write the same files when the DLL
// behaves exactly as the Linux library does.
#ifndef VELMORA2_TESTS_WINDOWS_CASE_RUNNER_H
#define VELMORA2_TESTS_WINDOWS_CASE_RUNNER_H

#include <cstdint>
#include <string>
#include <vector>

#include "tests/windows/case_table.h"
#include "velmora2.h"

namespace velmora2 {
namespace windows_test {

// The exported functions as the host reached them.
struct Api {
  using Synthe = unsigned char*(VELMORA2_CALL*)(const char*, int, int*, const unsigned char*);
  using FreeWave = void(VELMORA2_CALL*)(unsigned char*);
  Synthe synthe = nullptr;
  FreeWave freeWave = nullptr;
};

// What one case gave back.
struct Outcome {
  bool returnedImage = false;
  bool sizeWritten = false;
  int size = 0;  // what *size received: the image size, or the status
  std::vector<std::uint8_t> image;
  bool textKept = true;
  bool voiceKept = true;
};

bool operator==(const Outcome& a, const Outcome& b);

Outcome RunCase(const Api& api, const CaseTable& table, const Case& c);

// One thread's share of the concurrent run: `rounds` passes over the whole
// table starting at case `first`, each outcome compared with the one of the
// run on a single thread.
struct ThreadJob {
  const Api* api = nullptr;
  const CaseTable* table = nullptr;
  const std::vector<Outcome>* expected = nullptr;
  int first = 0;
  int rounds = 0;
  int calls = 0;
  int mismatches = 0;
  std::string firstMismatch;
};

void RunThreadJob(ThreadJob& job);

// Starts one thread per job, all at once, runs RunThreadJob in each and
// waits for them all; false when a thread could not be started.
using ThreadRunner = bool (*)(std::vector<ThreadJob>& jobs);

// The whole test of one host: reads the voice image at `voicePath`, runs
// the table once on this thread and then on several threads at once, and
// writes index.txt and the images into the existing folder `outputDir`.
// Returns 0 when every case gave its expected status and every thread
// agreed with the single-threaded run, 1 when not, 2 when a file could not
// be read or written.
int RunHost(const Api& api, const char* voicePath, const char* outputDir, ThreadRunner runThreads);

}  // namespace windows_test
}  // namespace velmora2

#endif

/*
 * Runs the case table in two passes and turns the results into index.txt and WAV files. The first
 * pass calls RunCase for each case on the calling thread, judges the outcome with AsExpected and
 * keeps it in table order. The second gives those outcomes to ThreadJobs, whose threads repeat the
 * table from different starting cases and count differences. The jobs only point to the table and
 * outcomes, so both must be complete before the threads start and stay unchanged until they end.
 */
#include "tests/windows/case_runner.h"

#include <cstdio>
#include <string>

namespace velmora2 {
namespace windows_test {
namespace {

constexpr int kThreads = 6;
constexpr int kRoundsPerThread = 2;

bool ReadFile(const char* path, std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::uint8_t buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  // fread returns 0 both at the end of the file and on an error; ferror tells them apart and must
  // be asked before fclose.
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok && !bytes.empty();
}

bool WriteFile(const std::string& path, const void* bytes, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes, 1, size, file) == size;
  // fclose flushes buffered data, so a write error may show only here. It comes first in the
  // condition so that the file is closed even after a short write.
  return std::fclose(file) == 0 && written;
}

// The status the library reported: 0 with an image, else what *size got.
int StatusOf(const Outcome& o) { return o.returnedImage ? VELMORA2_OK : o.size; }

bool AsExpected(const Case& c, const Outcome& o) {
  switch (c.call) {
    case Call::kSynthe:
      return o.sizeWritten && StatusOf(o) == c.expected &&
             (!o.returnedImage || o.size == static_cast<int>(o.image.size()));
    // `expected` is not consulted: with no size pointer there is no status to compare, so a null
    // result alone passes.
    case Call::kSyntheNoSize: return !o.returnedImage;
    case Call::kFreeNull: return true;
  }
  return false;
}

std::string IndexLine(const Case& c, const Outcome& o) {
  std::string line = c.name;
  if (c.call == Call::kFreeNull) {
    line += " freed";
  } else {
    line += o.returnedImage ? " image" : " null";
    line += o.sizeWritten ? " size=" + std::to_string(o.size) : std::string(" size-unwritten");
    line += o.textKept ? " text-kept" : " TEXT-WRITTEN";
    line += o.voiceKept ? " voice-kept" : " VOICE-WRITTEN";
  }
  line += AsExpected(c, o) ? " as-expected" : " EXPECTED-" + std::to_string(c.expected);
  return line + "\n";
}

}  // namespace

bool operator==(const Outcome& a, const Outcome& b) {
  return a.returnedImage == b.returnedImage && a.sizeWritten == b.sizeWritten && a.size == b.size &&
         a.image == b.image && a.textKept == b.textKept && a.voiceKept == b.voiceKept;
}

Outcome RunCase(const Api& api, const CaseTable& table, const Case& c) {
  Outcome o;
  if (c.call == Call::kFreeNull) {
    api.freeWave(nullptr);
    return o;
  }
  std::vector<char> text(c.text.begin(), c.text.end());
  text.push_back('\0');
  const std::vector<char> textBefore = text;
  const std::vector<std::uint8_t>* voice =
      c.voice >= 0 ? &table.voices[static_cast<std::size_t>(c.voice)].bytes : nullptr;
  // Unlike the text, the voice is not copied for the call: concurrent threads pass the same buffer
  // from the table, and this snapshot shows whether it changed.
  const std::vector<std::uint8_t> voiceBefore = voice != nullptr ? *voice : std::vector<std::uint8_t>();

  // A size the library never writes shows whether it wrote one.
  constexpr int kUnwritten = -1;
  int size = kUnwritten;
  unsigned char* wav = api.synthe(c.nullText ? nullptr : text.data(), c.speed,
                                  c.call == Call::kSyntheNoSize ? nullptr : &size,
                                  voice != nullptr ? voice->data() : nullptr);
  o.sizeWritten = size != kUnwritten;
  o.size = o.sizeWritten ? size : 0;
  if (wav != nullptr) {
    o.returnedImage = true;
    // The bytes must be copied before freeWave releases them. With no size written o.size is 0, so
    // such an image is freed without being read.
    if (o.size > 0) o.image.assign(wav, wav + o.size);
    api.freeWave(wav);
  }
  o.textKept = text == textBefore;
  o.voiceKept = voice == nullptr || *voice == voiceBefore;
  return o;
}

void RunThreadJob(ThreadJob& job) {
  const std::vector<Case>& cases = job.table->cases;
  const int count = static_cast<int>(cases.size());
  for (int round = 0; round < job.rounds; ++round) {
    for (int k = 0; k < count; ++k) {
      // Wraps past the end of the table: with 60 cases and first = 50, k = 12 gives case 2.
      const std::size_t i = static_cast<std::size_t>((job.first + k) % count);
      const Outcome o = RunCase(*job.api, *job.table, cases[i]);
      ++job.calls;
      if (o == (*job.expected)[i]) continue;
      if (job.mismatches++ == 0) job.firstMismatch = cases[i].name;
    }
  }
}

int RunHost(const Api& api, const char* voicePath, const char* outputDir, ThreadRunner runThreads) {
  std::vector<std::uint8_t> builtinVoice;
  if (!ReadFile(voicePath, builtinVoice)) {
    std::fprintf(stderr, "cannot read the voice image %s\n", voicePath);
    return 2;
  }
  const CaseTable table = MakeCaseTable(builtinVoice);
  const std::string folder = std::string(outputDir) + "/";

  bool passed = true;
  std::string index;
  std::vector<Outcome> outcomes;
  for (const Case& c : table.cases) {
    outcomes.push_back(RunCase(api, table, c));
    const Outcome& o = outcomes.back();
    index += IndexLine(c, o);
    passed = passed && AsExpected(c, o);
    const std::string imagePath = folder + c.name + ".wav";
    if (o.returnedImage && !o.image.empty() && !WriteFile(imagePath, o.image.data(), o.image.size())) {
      std::fprintf(stderr, "cannot write %s\n", imagePath.c_str());
      return 2;
    }
  }

  std::vector<ThreadJob> jobs(kThreads);
  const int count = static_cast<int>(table.cases.size());
  for (int t = 0; t < kThreads; ++t) {
    ThreadJob& job = jobs[static_cast<std::size_t>(t)];
    job.api = &api;
    job.table = &table;
    job.expected = &outcomes;
    // Staggers the starting cases so that threads tend to run different cases at once: 60 cases
    // give 0, 10, 20, 30, 40 and 50.
    job.first = t * count / kThreads;
    job.rounds = kRoundsPerThread;
  }
  if (!runThreads(jobs)) {
    std::fprintf(stderr, "cannot start %d threads\n", kThreads);
    return 2;
  }
  for (int t = 0; t < kThreads; ++t) {
    const ThreadJob& job = jobs[static_cast<std::size_t>(t)];
    index += "thread-" + std::to_string(t) + " calls=" + std::to_string(job.calls) +
             " differing=" + std::to_string(job.mismatches);
    if (job.mismatches > 0) index += " first=" + job.firstMismatch;
    index += "\n";
    // The call count matters too: a job that never ran has no mismatches, but its 0 calls fail
    // against two full passes.
    passed = passed && job.mismatches == 0 && job.calls == kRoundsPerThread * count;
  }

  // Written last because it includes the thread lines. An earlier return of 2 skips it, though
  // images may already be in the folder.
  if (!WriteFile(folder + "index.txt", index.data(), index.size())) {
    std::fprintf(stderr, "cannot write %sindex.txt\n", folder.c_str());
    return 2;
  }
  if (!passed) std::fprintf(stderr, "some results are not as expected; see %sindex.txt\n", folder.c_str());
  return passed ? 0 : 1;
}

}  // namespace windows_test
}  // namespace velmora2

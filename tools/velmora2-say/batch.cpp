// velmora2-say --batch: one WAV file per input line, on several threads.
#include "tools/velmora2-say/batch.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>

#include "tools/common/output_file.h"
#include "tools/common/printable.h"
#include "tools/common/speech.h"
#include "tools/common/worker_threads.h"
#include "tools/velmora2-say/unread_text.h"
#include "tools/velmora2-say/wav_file.h"

namespace velmora2 {
namespace tools {

namespace {

// Speaks many lines at once and reports on them in input order. MakeItems first turns every line
// into an Item with its file name, on one thread, so that clashes are settled the same way in
// every run. The workers then take items by index and write only into their own, which is why the
// items need no lock. RunBatch prints the failures and notes from the items after the threads have
// finished.
struct Item {
  long line = 0;
  std::string text;
  std::string file;
  std::string failure;  // empty when spoken
  std::string note;     // what was not spoken of a spoken line
};

constexpr int kBarWidth = 40;

void DrawProgress(long done, long total) {
  // 3 of 8 lines fill 3 * 40 / 8 = 15 places; no lines at all draw a full bar instead of dividing
  // by zero.
  const int filled = total > 0 ? static_cast<int>(done * kBarWidth / total) : kBarWidth;
  std::fprintf(stderr, "\r[%s%s] %ld/%ld", std::string(static_cast<std::size_t>(filled), '#').c_str(),
               std::string(static_cast<std::size_t>(kBarWidth - filled), '.').c_str(), done, total);
  std::fflush(stderr);
}

// Splits the lines into items, names their files and marks the lines that
// cannot be spoken before any is (a bad ID, a file name used twice).
std::vector<Item> MakeItems(const std::vector<BatchLine>& lines, const OutputNames& names) {
  std::vector<Item> items;
  std::set<std::string> files;
  for (const BatchLine& line : lines) {
    Item item;
    item.line = line.number;
    const std::size_t tab = line.text.find('\t');
    if (tab == std::string::npos) {
      item.text = line.text;
      item.file = names.ForLine(item.line);
    } else {
      item.text = line.text.substr(tab + 1);
      std::string error;
      // The part before the first tab is the ID; any later tab stays in the text.
      if (!names.ForId(line.text.substr(0, tab), item.file, error)) item.failure = error;
    }
    // The first line with a file name keeps it and later ones fail, so two threads are never given
    // the same name. A line whose ID was refused does not claim a name.
    if (item.failure.empty() && !files.insert(item.file).second) {
      item.failure = "its file " + item.file + " is also an earlier line's";
    }
    items.push_back(item);
  }
  return items;
}

void SpeakItem(Item& item, const TextInput& input, const BatchSettings& settings) {
  ShiftJisText text;
  std::string error;
  if (!input.ToPhonetic(item.text, text, error)) {
    item.failure = error;
    return;
  }
  // Set before synthesis, so an item can end with both a note and a failure.
  item.note = UnreadTextNote(text);
  SpeechDetails details;
  const Speech speech = SpeakPhonetic(text, settings.controls, &details);
  if (speech.status != 0) {
    item.failure = details.badControl ? details.message : DescribeFailure(speech, text);
    return;
  }
  // Has to come before the write, which would replace the input.
  if (!settings.input.empty() && SameFile(settings.input, item.file)) {
    item.failure = "its file " + item.file + " is the input file";
    return;
  }
  if (!WriteWavFile(item.file, speech.wav, error)) item.failure = error;
}

}  // namespace

long RunBatch(const std::vector<BatchLine>& lines, const TextInput& input, const OutputNames& names,
              const BatchSettings& settings) {
  std::vector<Item> items = MakeItems(lines, names);
  const long total = static_cast<long>(items.size());
  std::atomic<long> next(0);
  std::atomic<long> done(0);
  auto work = [&] {
    // next++ is atomic and hands each index to one thread. Each thread stops at its first index
    // past the end, so `next` finishes above `total`.
    for (long i = next++; i < total; i = next++) {
      if (items[static_cast<std::size_t>(i)].failure.empty()) {
        SpeakItem(items[static_cast<std::size_t>(i)], input, settings);
      }
      // Lines that failed count too, so the bar reaches the total.
      ++done;
    }
  };
  auto wait = [&] {
    if (settings.progress) DrawProgress(done.load(), total);
  };
  // 8 jobs for 3 lines start 3 threads; an empty input still asks for one, which finds nothing to
  // do.
  const int threads = static_cast<int>(std::min<long>(settings.jobs, std::max<long>(total, 1)));
  RunOnThreads(threads, work, wait);
  if (settings.progress) {
    // Drawn again because the last call of `wait` may have come before the last line was done.
    DrawProgress(done.load(), total);
    std::fputc('\n', stderr);
  }

  long failed = 0;
  for (const Item& item : items) {
    if (!item.note.empty() && !settings.quiet) {
      std::fprintf(stderr, "velmora2-say: line %ld: note: %s\n", item.line, Printable(item.note).c_str());
    }
    if (item.failure.empty()) continue;
    ++failed;
    std::fprintf(stderr, "velmora2-say: line %ld: %s\n", item.line, Printable(item.failure).c_str());
  }
  // Even with `quiet`, a failure brings the summary back.
  if (failed > 0 || !settings.quiet) {
    std::fprintf(stderr, "velmora2-say: %ld lines: %ld spoken, %ld failed\n", total, total - failed, failed);
  }
  return failed;
}

}  // namespace tools
}  // namespace velmora2

// The bench sentences of bench/sentences.tsv and their Shift-JIS kana readings.
#include "bench/sentences.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace velmora2 {
namespace bench {
namespace {

// Reads the tab-separated sentence table and converts each kana reading to code page 932 as its
// line is read, so a returned sentence is ready to pass to the library. Every error ends here with
// exit code 2, so callers get no status to check.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(2);
}

}  // namespace

std::string ToSjis(const std::string& utf8) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) Fail("iconv cannot convert UTF-8 to CP932");
  // iconv takes a pointer to non-const input, hence the copy.
  std::string in = utf8;
  // A Shift-JIS text is never longer than its UTF-8 form.
  std::string out(utf8.size() + 1, '\0');
  char* inPtr = &in[0];
  std::size_t inLeft = in.size();
  char* outPtr = &out[0];
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) Fail("cannot convert to CP932: " + utf8);
  // iconv lowered outLeft by the bytes it wrote: one kana of 3 UTF-8 bytes gets 4 bytes of room,
  // leaves 2 and is cut to 2.
  out.resize(out.size() - outLeft);
  return out;
}

std::vector<Sentence> LoadSentences(const std::string& path) {
  const std::string file = path.empty() ? std::string(VELMORA2_BENCH_SENTENCES) : path;
  std::ifstream in(file);
  if (!in) Fail("cannot read " + file);
  std::vector<Sentence> sentences;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) Fail(file + ": a line without three fields: " + line);
    Sentence s;
    s.name = line.substr(0, tab1);
    s.text = line.substr(tab1 + 1, tab2 - tab1 - 1);
    // The last field runs to the end of the line, further tabs included.
    s.kana = line.substr(tab2 + 1);
    s.sjis = ToSjis(s.kana);
    sentences.push_back(s);
  }
  if (sentences.empty()) Fail(file + " holds no sentence");
  return sentences;
}

// The result refers into `sentences`, which must outlive it; of equal names the first wins.
const Sentence& FindSentence(const std::vector<Sentence>& sentences, const std::string& name) {
  for (const Sentence& s : sentences) {
    if (s.name == name) return s;
  }
  Fail("no sentence called " + name);
}

}  // namespace bench
}  // namespace velmora2

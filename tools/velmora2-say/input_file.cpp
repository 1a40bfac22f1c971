/*
 * Splits a byte stream into lines in fixed-size chunks, with the partial line carried from one
 * chunk to the next, so a line or a CR LF pair may straddle a chunk boundary. After a failure the
 * vector may hold the lines read so far.
 */
#include "tools/velmora2-say/input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/common/utf8_file.h"
#include "tools/velmora2-say/binary_stream.h"

namespace velmora2 {
namespace tools {

bool ReadLines(const std::string& path, std::vector<std::string>& lines, std::string& error) {
  const bool standardInput = path == "-";
  const std::string name = standardInput ? std::string("standard input") : path;
  std::FILE* file = standardInput ? stdin : OpenFile(path, "rb");
  if (file == nullptr) {
    error = "cannot read " + name + ": " + std::strerror(errno);
    return false;
  }
  if (standardInput) SetBinary(file);
  lines.clear();
  std::string line;
  bool ok = true;
  char chunk[65536];
  std::size_t got = 0;
  while (ok && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    for (std::size_t i = 0; i < got; ++i) {
      if (chunk[i] == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        line.clear();
      } else if (line.size() < kLongestLine) {
        line += chunk[i];
      } else {
        error = "cannot read " + name + ": line " + std::to_string(lines.size() + 1) + " is longer than " +
                std::to_string(kLongestLine) + " bytes";
        ok = false;
        break;
      }
    }
  }
  // A count of 0 from fread means either end of input or a read error, and ferror tells them
  // apart.
  if (ok && std::ferror(file) != 0) {
    error = "cannot read " + name + ": " + std::strerror(errno);
    ok = false;
  }
  if (!standardInput) std::fclose(file);
  if (!ok) return false;
  // A last line without a break still counts, while a final break adds no empty line: "a\nb" and
  // "a\nb\n" both give two lines.
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

void DropByteOrderMark(std::vector<std::string>& lines) {
  static const std::string kMark = "\xEF\xBB\xBF";
  if (!lines.empty() && lines[0].compare(0, kMark.size(), kMark) == 0) lines[0].erase(0, kMark.size());
}

}  // namespace tools
}  // namespace velmora2

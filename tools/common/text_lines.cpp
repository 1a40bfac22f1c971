// Reading a text file or standard input line by line, within bounds.
#include "tools/common/text_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/common/binary_stream.h"
#include "tools/common/utf8_file.h"

namespace velmora2 {
namespace tools {

bool ReadLines(const std::string& path, const std::function<bool(std::string& line)>& each, std::string& error) {
  const bool standardInput = path == "-";
  const std::string name = standardInput ? std::string("standard input") : path;
  std::FILE* file = standardInput ? stdin : OpenFile(path, "rb");
  if (file == nullptr) {
    error = "cannot read " + name + ": " + std::strerror(errno);
    return false;
  }
  if (standardInput) SetBinary(file);
  std::string line;
  std::size_t lineNumber = 1;
  bool ok = true;
  bool more = true;
  // Byte by byte through the stream's buffer: a pipe's line is handed on
  // as soon as it has come, where a block read would wait for more.
  int c = 0;
  while (ok && more && (c = std::getc(file)) != EOF) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      more = each(line);
      line.clear();
      ++lineNumber;
    } else if (line.size() < kLongestLine) {
      line += static_cast<char>(c);
    } else {
      error = "cannot read " + name + ": line " + std::to_string(lineNumber) + " is longer than " +
              std::to_string(kLongestLine) + " bytes";
      ok = false;
    }
  }
  if (ok && more && std::ferror(file) != 0) {
    error = "cannot read " + name + ": " + std::strerror(errno);
    ok = false;
  }
  if (!standardInput) std::fclose(file);
  if (!ok) return false;
  if (more && !line.empty()) {
    if (line.back() == '\r') line.pop_back();
    each(line);
  }
  return true;
}

void DropByteOrderMark(std::string& firstLine) {
  static const std::string kMark = "\xEF\xBB\xBF";
  if (firstLine.compare(0, kMark.size(), kMark) == 0) firstLine.erase(0, kMark.size());
}

}  // namespace tools
}  // namespace velmora2

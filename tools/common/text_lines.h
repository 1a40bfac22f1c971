// Reading a text file or standard input line by line, within bounds.
#ifndef VELMORA2_TOOLS_COMMON_TEXT_LINES_H_
#define VELMORA2_TOOLS_COMMON_TEXT_LINES_H_

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace velmora2 {
namespace tools {

// The longest line (one utterance) read, in bytes. The library reads at
// most 2047 symbols, so no useful phonetic string comes near it; the bound
// keeps a file without line breaks (such as /dev/zero) from filling memory.
constexpr std::size_t kLongestLine = 1 << 20;

// Reads `path` ("-" for standard input) line by line and hands each line,
// without its line break ("\n" or "\r\n"), to `each` as soon as it is read,
// so that nothing but the current line is held; a FIFO or a pipe is read as
// it comes. `each` returns false to stop reading. False with `error` when
// the file cannot be read or a line is longer than kLongestLine.
bool ReadLines(const std::string& path, const std::function<bool(std::string& line)>& each, std::string& error);

// Removes the UTF-8 byte order mark (EF BB BF) that some editors, Windows
// Notepad among them, put at the start of a UTF-8 file, from a first line.
void DropByteOrderMark(std::string& firstLine);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_TEXT_LINES_H_

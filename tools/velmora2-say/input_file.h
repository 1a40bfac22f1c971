// Reading velmora2-say's input: a file or standard input, in lines.
#ifndef VELMORA2_TOOLS_SAY_INPUT_FILE_H_
#define VELMORA2_TOOLS_SAY_INPUT_FILE_H_

#include <cstddef>
#include <string>
#include <vector>

namespace velmora2 {
namespace tools {

// The longest line (one utterance) read, in bytes. The library reads at
// most 2047 symbols, so no useful phonetic string comes near it; the bound
// keeps a file without line breaks (such as /dev/zero) from filling memory.
constexpr std::size_t kLongestLine = 1 << 20;

// Reads the lines of `path` ("-" for standard input), without their line
// breaks ("\n" or "\r\n"); a FIFO or a pipe is read as it comes. False with
// `error` when the file cannot be read or a line is longer than
// kLongestLine.
bool ReadLines(const std::string& path, std::vector<std::string>& lines, std::string& error);

// Removes the UTF-8 byte order mark (EF BB BF) that some editors, Windows
// Notepad among them, put at the start of a UTF-8 file, from the first line.
void DropByteOrderMark(std::vector<std::string>& lines);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SAY_INPUT_FILE_H_

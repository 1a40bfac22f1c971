// Reading a user dictionary file (-u) for the text front end. The tools
// read the file themselves and hand its bytes to the front end
// (Velmora2Frontend_AddUserWords), so that it is bounded and a FIFO or a
// device is refused instead of blocking or filling memory.
#ifndef VELMORA2_TOOLS_COMMON_USER_DICTIONARY_FILE_H_
#define VELMORA2_TOOLS_COMMON_USER_DICTIONARY_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora2 {
namespace tools {

// The largest user dictionary file read: far more than any list of words
// typed or generated for a voice, far less than memory.
constexpr std::size_t kLargestUserDictionary = std::size_t{16} << 20;

// Reads the user dictionary at `path`; false with `error` when it cannot
// be read, is not a regular file or is larger than kLargestUserDictionary.
bool ReadUserDictionaryFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_USER_DICTIONARY_FILE_H_

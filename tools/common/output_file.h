// Writing a file whole or not at all. The bytes go to a new temporary file
// in the same folder, which is renamed over PATH only once everything is
// written and closed: a failed write leaves PATH as it was and no part of
// the new file behind, and a symbolic link at PATH is replaced, not written
// through.
#ifndef VELMORA2_TOOLS_COMMON_OUTPUT_FILE_H_
#define VELMORA2_TOOLS_COMMON_OUTPUT_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace velmora2 {
namespace tools {

// Writes `bytes` to the file `path` (UTF-8) as described above; the file
// gets the permissions a newly created file gets. False with `error`
// ("cannot write PATH: REASON") otherwise.
bool WriteFileWhole(const std::string& path, const std::uint8_t* bytes, std::size_t size, std::string& error);

// True when `a` and `b` both name an existing file and it is the same file
// (through links or another spelling of the path).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_OUTPUT_FILE_H_

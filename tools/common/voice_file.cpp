// Reading a voice image file for the library's loader.
#include "tools/common/voice_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "voice/little_endian.h"
#include "tools/common/regular_file.h"

namespace velmora2 {
namespace tools {

namespace vf = voice_format;

bool ReadVoiceFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  // One byte more than any image is read, so that a larger file is noticed
  // however it changed since it was looked at.
  if (!ReadRegularFile(path, kLoaderReach, "a voice image", bytes, error)) return false;
  const std::size_t got = bytes.size();
  if (got > kLoaderReach) {
    error = "cannot use " + path + ": it is larger than any voice image can be (at most " +
            std::to_string(kLoaderReach) + " bytes)";
    return false;
  }
  // A result of 0 (nothing usable declared) can never exceed `got`, so such a file passes here and
  // is left for the loader to judge.
  const std::size_t declared = DeclaredImageSize(bytes);
  if (declared > got) {
    // A declared size above kLoaderReach is only DeclaredImageSize's mark for a chain that runs
    // off the file, not a real length, so the message leaves the number out.
    error = "cannot use " + path + ": the file is shorter than the image it declares (" + std::to_string(got) +
            " bytes" + (declared <= kLoaderReach ? " of " + std::to_string(declared) : std::string()) + ")";
    return false;
  }
  return true;
}

std::size_t DeclaredImageSize(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < static_cast<std::size_t>(vf::kChunkHeadSize)) return 0;
  if (ReadU16(bytes.data() + vf::kChunkTagOffset) != vf::kChunkTags[vf::kHeaderChunk]) return 0;
  if (bytes.size() >= static_cast<std::size_t>(vf::kTotalSizeOffset + 2)) {
    const std::size_t total = ReadU16(bytes.data() + vf::kTotalSizeOffset);
    // A total of 0 or 1 falls through to the walk along the chunk heads.
    if (total >= 2) return total;
  }
  std::size_t offset = 0;
  for (int position = 0; position < vf::kChunkCount; ++position) {
    // Tested before each head is read, so the read stays inside `bytes`. A chunk that runs past
    // the end is noticed here on the next round; for the last chunk the returned offset shows it.
    if (offset + vf::kChunkHeadSize > bytes.size()) return kLoaderReach + 1;
    const int size = ReadS16(bytes.data() + offset + vf::kChunkSizeOffset);
    // The size is signed, so this also catches negative values, which would become huge when
    // converted to std::size_t.
    if (size < vf::kChunkHeadSize) return 0;
    offset += static_cast<std::size_t>(size);
  }
  return offset;
}

std::vector<std::uint8_t> PaddedForLoader(const std::vector<std::uint8_t>& file) {
  // Taking the larger size leaves room for the copy even when the file is longer than
  // kLoaderReach.
  std::vector<std::uint8_t> buffer(std::max(file.size(), kLoaderReach), 0);
  std::copy(file.begin(), file.end(), buffer.begin());
  return buffer;
}

}  // namespace tools
}  // namespace velmora2

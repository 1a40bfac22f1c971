/*
 * Loads a voice image from disk and prepares it for a loader that is given no length.
 * ReadVoiceFile checks the kind of file, reads it and compares its size with what
 * DeclaredImageSize derives from the header or the chunk heads. PaddedForLoader is a separate step
 * that the caller takes before handing the bytes to the library.
 */
#include "tools/common/voice_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "synth/little_endian.h"
#include "tools/common/utf8_file.h"

namespace velmora2 {
namespace tools {

namespace vf = voice_format;

namespace {

std::string Describe(const std::string& path, int error) { return path + ": " + std::strerror(error); }

}  // namespace

// `bytes` may hold partial contents after a failure, so use it only when the result is true. It
// then has the file's exact length, without padding.
bool ReadVoiceFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  // Looked at before it is opened: opening a FIFO would block.
  bool regular = false;
  if (!LookAtFile(path, regular)) {
    error = "cannot read " + Describe(path, errno);
    return false;
  }
  if (!regular) {
    error = "cannot read " + path + ": not a regular file (a voice image is read from a plain file)";
    return false;
  }
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) {
    error = "cannot read " + Describe(path, errno);
    return false;
  }
  // One byte more than any image, so that a larger file is noticed however
  // it changed since stat().
  bytes.assign(kLoaderReach + 1, 0);
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  // errno is saved here because fclose may overwrite it.
  const int readError = std::ferror(file) != 0 ? errno : 0;
  std::fclose(file);
  if (readError != 0) {
    error = "cannot read " + Describe(path, readError);
    return false;
  }
  bytes.resize(got);
  if (got > kLoaderReach) {
    error = "cannot use " + path + ": it is larger than any voice image can be (at most " +
            std::to_string(kLoaderReach) + " bytes)";
    return false;
  }
  const std::size_t declared = DeclaredImageSize(bytes);
  if (declared > got) {
    // A declared size above kLoaderReach only marks a chain that runs past the end of the file, so
    // no total is printed for it.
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
    // A total of 0 or 1 does not count as a declaration; the chunk chain is followed instead.
    if (total >= 2) return total;
  }
  std::size_t offset = 0;
  for (int position = 0; position < vf::kChunkCount; ++position) {
    if (offset + vf::kChunkHeadSize > bytes.size()) return kLoaderReach + 1;
    const int size = ReadS16(bytes.data() + offset + vf::kChunkSizeOffset);
    // The size is read as signed, so 0xFFFF becomes -1 and is refused here, before the cast below
    // could turn it into a huge offset.
    if (size < vf::kChunkHeadSize) return 0;
    offset += static_cast<std::size_t>(size);
  }
  return offset;
}

std::vector<std::uint8_t> PaddedForLoader(const std::vector<std::uint8_t>& file) {
  // The larger of the two sizes, so that the copy fits even when the input exceeds kLoaderReach.
  std::vector<std::uint8_t> buffer(std::max(file.size(), kLoaderReach), 0);
  std::copy(file.begin(), file.end(), buffer.begin());
  return buffer;
}

}  // namespace tools
}  // namespace velmora2

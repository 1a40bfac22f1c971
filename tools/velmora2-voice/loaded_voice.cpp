// A voice image read from a file and checked with the library's loader.
#include "tools/velmora2-voice/loaded_voice.h"

#include "voice/little_endian.h"
#include "tools/common/status_text.h"
#include "tools/common/voice_file.h"

namespace velmora2 {
namespace tools {

namespace vf = voice_format;

// Copies the file into a zero-padded buffer and lets the library's loader judge it. Only on status
// 0 are the chunks walked, each size word giving the distance to the next chunk. ChunkSize reads
// sizes back through the recorded offsets, and Problem puts a load status or a short file into
// words.
LoadedVoice::LoadedVoice(const std::vector<std::uint8_t>& file)
    : buffer_(PaddedForLoader(file)), fileSize_(file.size()) {
  status_ = voice_.LoadVoice(buffer_.data(), true);
  if (status_ != 0) return;
  int offset = 0;
  for (int position = 0; position < vf::kChunkCount; ++position) {
    chunkOffset_[position] = offset;
    offset += ReadS16(buffer_.data() + offset);
  }
  const int totalSize = ReadU16(buffer_.data() + vf::kTotalSizeOffset);
  imageSize_ = static_cast<std::size_t>(totalSize >= 2 ? totalSize : offset);
  // The loader sees the padding as well, so an image cut short in the file can still load; this
  // comparison catches it.
  truncated_ = imageSize_ > fileSize_;
}

int LoadedVoice::ChunkSize(int position) const {
  return ReadS16(buffer_.data() + chunkOffset_[position]);
}

std::string LoadedVoice::Problem() const {
  if (status_ != 0) {
    return "status " + std::to_string(status_) + ": " + StatusText(status_);
  }
  if (truncated_) {
    return "the image is " + std::to_string(imageSize_) + " bytes long but the file holds only " +
           std::to_string(fileSize_);
  }
  return std::string();
}

}  // namespace tools
}  // namespace velmora2

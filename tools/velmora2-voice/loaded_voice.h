// A voice image read from a file and checked with the library's loader.
#ifndef VELMORA2_TOOLS_VOICE_LOADED_VOICE_H
#define VELMORA2_TOOLS_VOICE_LOADED_VOICE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "voice/voice_data.h"
#include "voice/voice_format.h"

namespace velmora2 {
namespace tools {

class LoadedVoice {
 public:
  // Copies `file` and runs LoadVoice on it with the integrity test. The
  // copy is followed by zeros as far as any image can reach, so the loader
  // never reads outside it, whatever the file declares.
  explicit LoadedVoice(const std::vector<std::uint8_t>& file);
  LoadedVoice(const LoadedVoice&) = delete;
  LoadedVoice& operator=(const LoadedVoice&) = delete;

  // LoadVoice's status.
  int Status() const { return status_; }
  // True when the image loads and the file holds all of it.
  bool Ok() const { return status_ == 0 && !truncated_; }
  // Why the image cannot be used, in words; empty when Ok().
  std::string Problem() const;

  const VoiceData& Voice() const { return voice_; }
  const std::uint8_t* Image() const { return buffer_.data(); }
  // Bytes the image occupies: its total size, or with a total size of 0 or
  // 1 the end of its seventh chunk. Valid when Ok().
  std::size_t ImageSize() const { return imageSize_; }
  std::size_t FileSize() const { return fileSize_; }
  // First byte and size of the chunk at `position`. Valid when Ok().
  int ChunkOffset(int position) const { return chunkOffset_[position]; }
  int ChunkSize(int position) const;

 private:
  std::vector<std::uint8_t> buffer_;
  std::size_t fileSize_ = 0;
  std::size_t imageSize_ = 0;
  bool truncated_ = false;
  int status_ = 0;
  int chunkOffset_[voice_format::kChunkCount] = {};
  VoiceData voice_;
};

}  // namespace tools
}  // namespace velmora2

#endif

// Test images: an editable copy of a voice image, and loading it from the
// very end of a mapped region so that a read past its last byte faults.
#ifndef VELMORA2_TESTS_SUPPORT_VOICE_IMAGE_H
#define VELMORA2_TESTS_SUPPORT_VOICE_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "voice/voice_data.h"

namespace velmora2 {
namespace testing {

// A copy of `bytes` placed so that its last byte is the last readable byte
// of a mapping: the page after it is inaccessible.
class GuardedBytes {
 public:
  explicit GuardedBytes(const std::vector<std::uint8_t>& bytes);
  ~GuardedBytes();
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;

  const std::uint8_t* data() const { return data_; }

 private:
  void* mapping_ = nullptr;
  std::size_t mappingSize_ = 0;
  const std::uint8_t* data_ = nullptr;
};

// An editable voice image. Chunk positions are those of voice_format.h
// (0 = header ... 6 = bursts); offsets are from the image's first byte.
class VoiceImage {
 public:
  // A copy of the built-in voice image.
  static VoiceImage Builtin();
  explicit VoiceImage(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }

  // LoadVoice's status for a guarded copy of the image (the copy is gone
  // when this returns).
  int Load(bool checkIntegrity = true) const;

  // Chunk walk by the chunk sizes as they stand.
  int ChunkOffset(int position) const;
  int ChunkSize(int position) const;
  int PayloadOffset(int position) const { return ChunkOffset(position) + 4; }

  int U8(int offset) const { return bytes_.at(static_cast<std::size_t>(offset)); }
  int U16(int offset) const;
  void SetU8(int offset, int value);
  void SetU16(int offset, int value);

  int TotalSize() const;
  void SetTotalSize(int value);
  // Sets the balance word so that the words the total size covers sum to 0.
  void Rebalance();

  // Resizes a chunk: adds zero bytes to or removes bytes from the end of its
  // payload, and updates its size field and a total size of 2 or more.
  void ResizeChunk(int position, int newSize);
  // Removes `count` bytes at `offset`, which lie in chunk `position`, with
  // the same updates.
  void EraseInChunk(int position, int offset, int count);
  // Removes a whole chunk (updates a total size of 2 or more).
  void RemoveChunk(int position);
  // Exchanges two neighbouring chunks.
  void SwapWithNext(int position);
  // Drops every byte after chunk `position` (updates a total size of 2 or
  // more).
  void TruncateAfterChunk(int position);
  // Appends bytes after the last chunk (updates a total size of 2 or more).
  void AppendBytes(const std::vector<std::uint8_t>& more);

  // Offsets in the unit dictionary.
  int SteadyCount() const;
  int TransitionCount() const;
  int BreakpointCount() const;
  int SelectorSize() const;
  int UnitOffset(int index) const;
  int SelectorOffset(int index) const;

 private:
  void AdjustTotal(int delta);

  std::vector<std::uint8_t> bytes_;
};

}  // namespace testing
}  // namespace velmora2

#endif

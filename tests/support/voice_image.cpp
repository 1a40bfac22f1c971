/*
 * Gives tests an editable voice image and a memory placement that exposes reads past its end. The
 * edit methods work on a byte vector and find chunks by walking the sizes stored in it, so a
 * changed size moves every later chunk. Edits that change the length correct the total size but
 * leave the balance word to Rebalance, which therefore comes last.
 */
#include "tests/support/voice_image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "data/builtin_voice.h"
#include "voice/voice_format.h"

namespace velmora2 {
namespace testing {

namespace vf = voice_format;

GuardedBytes::GuardedBytes(const std::vector<std::uint8_t>& bytes) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Rounds up to whole pages: with 4096-byte pages, 5000 bytes take 2, and the guard page makes 3.
  const std::size_t dataPages = (bytes.size() + page - 1) / page;
  mappingSize_ = (dataPages + 1) * page;
  mapping_ = mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) std::abort();
  std::uint8_t* guard = static_cast<std::uint8_t*>(mapping_) + dataPages * page;
  if (mprotect(guard, page, PROT_NONE) != 0) std::abort();
  // The end of the data, not its start, meets the guard page: those 5000 bytes begin at offset
  // 3192, so data() need not be aligned.
  std::uint8_t* start = guard - bytes.size();
  // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
  if (!bytes.empty()) std::memcpy(start, bytes.data(), bytes.size());
  data_ = start;
}

GuardedBytes::~GuardedBytes() { munmap(mapping_, mappingSize_); }

VoiceImage VoiceImage::Builtin() {
  return VoiceImage(std::vector<std::uint8_t>(kBuiltinVoiceImage, kBuiltinVoiceImage + kBuiltinVoiceImageSize));
}

int VoiceImage::Load(bool checkIntegrity) const {
  // Declared before the voice and so destroyed after it: the bytes outlive the object loaded from
  // them.
  const GuardedBytes copy(bytes_);
  VoiceData voice;
  return voice.LoadVoice(copy.data(), checkIntegrity);
}

int VoiceImage::U16(int offset) const { return U8(offset) | (U8(offset + 1) << 8); }

void VoiceImage::SetU8(int offset, int value) {
  bytes_.at(static_cast<std::size_t>(offset)) = static_cast<std::uint8_t>(value & 0xFF);
}

void VoiceImage::SetU16(int offset, int value) {
  SetU8(offset, value);
  SetU8(offset + 1, value >> 8);
}

// Each size includes the chunk's head, so adding it leads to the next head. Sizes are read as
// signed: 0xFFFC counts as -4 and moves the walk backwards.
int VoiceImage::ChunkOffset(int position) const {
  int offset = 0;
  for (int p = 0; p < position; ++p) offset += static_cast<std::int16_t>(U16(offset));
  return offset;
}

int VoiceImage::ChunkSize(int position) const {
  return static_cast<std::int16_t>(U16(ChunkOffset(position)));
}

int VoiceImage::TotalSize() const { return U16(vf::kTotalSizeOffset); }
void VoiceImage::SetTotalSize(int value) { SetU16(vf::kTotalSizeOffset, value); }

void VoiceImage::Rebalance() {
  // Cleared first so that the old balance does not enter its own replacement.
  SetU16(vf::kBalanceOffset, 0);
  unsigned sum = 0;
  // Stops at the stored total or the real end, whichever is smaller; an odd last byte is not
  // counted.
  const std::size_t words = std::min<std::size_t>(static_cast<std::size_t>(TotalSize()), bytes_.size()) / 2;
  for (std::size_t w = 0; w < words; ++w) sum += static_cast<unsigned>(U16(static_cast<int>(2 * w)));
  SetU16(vf::kBalanceOffset, static_cast<int>((0x10000 - (sum & 0xFFFF)) & 0xFFFF));
}

// A total of 0 or 1 stays, so a test that sets one keeps it through later edits.
void VoiceImage::AdjustTotal(int delta) {
  if (TotalSize() >= 2) SetTotalSize(TotalSize() + delta);
}

void VoiceImage::ResizeChunk(int position, int newSize) {
  const int offset = ChunkOffset(position);
  const int oldSize = ChunkSize(position);
  // Good for one use only, as insert and erase both invalidate it.
  const auto end = bytes_.begin() + offset + oldSize;
  if (newSize > oldSize) {
    bytes_.insert(end, static_cast<std::size_t>(newSize - oldSize), 0);
  } else {
    bytes_.erase(bytes_.begin() + offset + newSize, end);
  }
  SetU16(offset, newSize);
  AdjustTotal(newSize - oldSize);
}

// The offset is from the image's start; the position only selects the size field to shrink. Counts
// inside the dictionary are left to the caller.
void VoiceImage::EraseInChunk(int position, int offset, int count) {
  const int chunk = ChunkOffset(position);
  const int size = ChunkSize(position);
  bytes_.erase(bytes_.begin() + offset, bytes_.begin() + offset + count);
  SetU16(chunk, size - count);
  AdjustTotal(-count);
}

// Later chunks move up one position, so a second call with the same position removes the next
// chunk.
void VoiceImage::RemoveChunk(int position) {
  const int offset = ChunkOffset(position);
  const int size = ChunkSize(position);
  bytes_.erase(bytes_.begin() + offset, bytes_.begin() + offset + size);
  AdjustTotal(-size);
}

void VoiceImage::SwapWithNext(int position) {
  const int first = ChunkOffset(position);
  const int middle = first + ChunkSize(position);
  const int end = middle + ChunkSize(position + 1);
  // The two chunks may differ in size; the total length stays the same.
  std::rotate(bytes_.begin() + first, bytes_.begin() + middle, bytes_.begin() + end);
}

void VoiceImage::TruncateAfterChunk(int position) {
  const int end = ChunkOffset(position) + ChunkSize(position);
  // Must precede the resize, while size() is still the old length: 1000 bytes cut at 900 give
  // -100.
  AdjustTotal(end - static_cast<int>(bytes_.size()));
  bytes_.resize(static_cast<std::size_t>(end));
}

void VoiceImage::AppendBytes(const std::vector<std::uint8_t>& more) {
  bytes_.insert(bytes_.end(), more.begin(), more.end());
  AdjustTotal(static_cast<int>(more.size()));
}

int VoiceImage::SteadyCount() const { return U8(PayloadOffset(vf::kDictionaryChunk) + vf::kSteadyCountOffset); }
int VoiceImage::TransitionCount() const {
  return U8(PayloadOffset(vf::kDictionaryChunk) + vf::kTransitionCountOffset);
}
int VoiceImage::BreakpointCount() const {
  return U16(PayloadOffset(vf::kDictionaryChunk) + vf::kBreakpointCountOffset);
}
int VoiceImage::SelectorSize() const { return U16(PayloadOffset(vf::kDictionaryChunk) + vf::kSelectorSizeOffset); }

// Steady units come first, so the first transition unit has index SteadyCount().
int VoiceImage::UnitOffset(int index) const {
  return PayloadOffset(vf::kDictionaryChunk) + vf::kDictionaryCountsSize + index * vf::kUnitEntrySize;
}

int VoiceImage::SelectorOffset(int index) const {
  // The offset one past the last unit is where the breakpoint rows begin; the selector bytes
  // follow those rows.
  return UnitOffset(SteadyCount() + TransitionCount()) + BreakpointCount() * vf::kBreakpointSize + index;
}

}  // namespace testing
}  // namespace velmora2

// WaveBuffer: the samples of one call and the finished WAV image.
#include "synth/wave_buffer.h"

#include <cstring>

#include "synth/heap.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

void PutU16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::uint8_t* at, std::uint32_t value) {
  PutU16(at, value & 0xFFFF);
  PutU16(at + 2, value >> 16);
}

}  // namespace

WaveBuffer::~WaveBuffer() { ReleaseBlock(data_); }

int WaveBuffer::Reserve(int count) {
  if (data_ == nullptr) {
    data_ = static_cast<std::uint8_t*>(AllocateBlock(kGrowthStep));
    if (data_ == nullptr) return VELMORA2_OUT_OF_MEMORY;
    capacity_ = kGrowthStep;
    length_ = kHeaderBytes;
  }
  if (count <= 0) return VELMORA2_OK;
  if (static_cast<std::uint64_t>(count) * 2u > kMaxImageBytes - length_) return VELMORA2_OUT_OF_MEMORY;
  const std::uint32_t need = 2u * static_cast<std::uint32_t>(count);
  // Growing when the write would reach the capacity keeps length < capacity.
  if (length_ + need >= capacity_) return Grow(need);
  return VELMORA2_OK;
}

int WaveBuffer::Append(std::int16_t value, int count) {
  const int status = Reserve(count);
  if (status != VELMORA2_OK || count <= 0) return status;
  std::uint8_t* out = End();
  for (int i = 0; i < count; ++i, out += 2) StoreSample(out, value);
  Commit(count);
  return VELMORA2_OK;
}

int WaveBuffer::Grow(std::uint32_t need) {
  // At least the smallest multiple of the growth step that is larger than
  // need is added, and at least half the capacity (in whole steps): every
  // growth copies the block, and growing by a fraction of it keeps the
  // copying linear in the image's size. The block never needs more than one
  // step beyond the largest image.
  const std::uint32_t bySteps = capacity_ + (need / kGrowthStep + 1) * kGrowthStep;
  const std::uint32_t byHalf = capacity_ + capacity_ / 2 / kGrowthStep * kGrowthStep;
  std::uint32_t newCapacity = bySteps > byHalf ? bySteps : byHalf;
  if (newCapacity > kMaxImageBytes + kGrowthStep) newCapacity = kMaxImageBytes + kGrowthStep;
  std::uint8_t* block = static_cast<std::uint8_t*>(AllocateBlock(newCapacity));
  if (block == nullptr) return VELMORA2_OUT_OF_MEMORY;
  std::memcpy(block, data_, length_);
  ReleaseBlock(data_);
  data_ = block;
  capacity_ = newCapacity;
  return VELMORA2_OK;
}

void WaveBuffer::WriteHeader() {
  const std::uint32_t dataSize = length_ - kHeaderBytes;
  std::uint8_t* h = data_;
  std::memcpy(h + 0, "RIFF", 4);
  PutU32(h + 4, dataSize + 36);
  std::memcpy(h + 8, "WAVE", 4);
  std::memcpy(h + 12, "fmt ", 4);
  PutU32(h + 16, 16);     // size of the format chunk
  PutU16(h + 20, 1);      // linear PCM
  PutU16(h + 22, 1);      // one channel
  PutU32(h + 24, 8000);   // samples per second
  PutU32(h + 28, 16000);  // bytes per second
  PutU16(h + 32, 2);      // bytes per sample frame
  PutU16(h + 34, 16);     // bits per sample
  std::memcpy(h + 36, "data", 4);
  PutU32(h + 40, dataSize);
}

int WaveBuffer::TakeImage(std::uint8_t** image, int* size) {
  *image = nullptr;
  const int status = Append(0, 0);
  if (status != VELMORA2_OK) return status;
  WriteHeader();
  *size = static_cast<int>(length_);
  *image = data_;
  data_ = nullptr;
  capacity_ = 0;
  length_ = 0;
  return VELMORA2_OK;
}

}  // namespace velmora2

// WaveBuffer: the samples of one call in a single growing heap block that
// already has room for the 44-byte RIFF header in front, so the finished
// block becomes the WAV image without another copy.
#ifndef VELMORA2_SYNTH_WAVE_BUFFER_H
#define VELMORA2_SYNTH_WAVE_BUFFER_H

#include <cstdint>
#include <cstring>

namespace velmora2 {

class WaveBuffer {
 public:
  static constexpr std::uint32_t kHeaderBytes = 44;
  // The block grows in whole steps of this many bytes.
  static constexpr std::uint32_t kGrowthStep = 32768;
  // The largest image one call may produce, header included: 256 MiB, about
  // 4.7 hours of speech, ten times the longest the built-in voice can make.
  // A write that would pass it fails with 101, which bounds what a caller's
  // voice of long units can take in memory and time.
  static constexpr std::uint32_t kMaxImageBytes = 1u << 28;

  WaveBuffer() = default;
  ~WaveBuffer();
  WaveBuffer(const WaveBuffer&) = delete;
  WaveBuffer& operator=(const WaveBuffer&) = delete;

  // Writes `value` `count` times behind the samples held; a count of 0 or
  // less writes nothing but still allocates the first block. Returns 0, or
  // 101 when a block cannot be had or the image would grow beyond
  // kMaxImageBytes (the buffer is then unchanged).
  int Append(std::int16_t value, int count);
  int AppendSample(std::int16_t value) { return Append(value, 1); }
  int AppendSilence(int count) { return Append(0, count); }

  // Makes room for `count` more samples, to be written straight into the
  // block from End() on with StoreSample and then counted with Commit: the
  // renderer checks the capacity once a unit instead of once a sample.
  // Returns 0, or 101 as Append does (the buffer is then unchanged); a count
  // of 0 or less still allocates the first block.
  int Reserve(int count);
  // Where the next sample goes; valid until the next Reserve or Append.
  std::uint8_t* End() { return data_ + length_; }
  // Counts `count` samples written from End() on as held; no more than
  // were reserved.
  void Commit(int count) { length_ += 2u * static_cast<std::uint32_t>(count); }

  // Stores one sample in the block's format, signed 16-bit little-endian.
  static void StoreSample(std::uint8_t* at, std::int16_t value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The machine's own order is the block's: one 16-bit store instead of
    // two byte stores, which the compiler does not merge.
    std::memcpy(at, &value, sizeof value);
#else
    const std::uint16_t bits = static_cast<std::uint16_t>(value);
    at[0] = static_cast<std::uint8_t>(bits);
    at[1] = static_cast<std::uint8_t>(bits >> 8);
#endif
  }

  // Writes the RIFF header, stores the image size in `size` and hands the
  // block over, leaving the buffer empty. A buffer that never received a
  // write first gets its block, so the image is then an empty 44-byte WAV.
  // Returns 0, or 101 when that block cannot be had (`image` is then null
  // and `size` untouched).
  int TakeImage(std::uint8_t** image, int* size);

  const std::uint8_t* Data() const { return data_; }
  std::uint32_t Capacity() const { return capacity_; }
  std::uint32_t Length() const { return length_; }

 private:
  // Makes room for `need` more bytes behind `length_` (101 when the block
  // cannot be had; the old block is then kept as it was).
  int Grow(std::uint32_t need);
  void WriteHeader();

  std::uint8_t* data_ = nullptr;
  std::uint32_t capacity_ = 0;
  std::uint32_t length_ = 0;
};

}  // namespace velmora2

#endif

/*
 * Checks how a growing sample buffer manages its heap block, and the bytes of the finished WAV
 * image. Appends write 16-bit samples after a 44-byte header area, and taking the image fills in
 * the header and hands the block to the caller, who must release it. Capacity, length and block
 * address are compared after each kind of step, including refused and failed appends. Counters and
 * forced failures from the test heap show when a block is requested or still held.
 */
#include "synth/wave_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "synth/heap.h"
#include "tests/support/failing_heap.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

using testing::LiveBlocks;
using testing::ScopedAllocationFailure;

// Assembles the bytes little-endian, whatever the alignment or host byte order. The top byte is
// cast first because 0x80 or more shifted by 24 does not fit in a signed int.
std::uint32_t U32At(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

TEST(WaveBufferTest, FirstSampleAllocatesOneStep) {
  WaveBuffer buffer;
  EXPECT_EQ(buffer.Data(), nullptr);
  ASSERT_EQ(buffer.AppendSample(-2), VELMORA2_OK);
  EXPECT_EQ(buffer.Capacity(), 32768u);
  EXPECT_EQ(buffer.Length(), 46u);
  // Samples start at offset 44, and -2 is 0xFFFE in two's complement.
  EXPECT_EQ(U16At(buffer.Data() + 44), 0xFFFE);
}

TEST(WaveBufferTest, EmptyAppendAllocatesTheFirstBlockAndWritesNothing) {
  WaveBuffer buffer;
  ASSERT_EQ(buffer.AppendSilence(0), VELMORA2_OK);
  EXPECT_EQ(buffer.Capacity(), 32768u);
  EXPECT_EQ(buffer.Length(), 44u);
  // The length staying at 44 shows that -5 is the count: a negative count succeeds and writes
  // nothing.
  ASSERT_EQ(buffer.Append(7, -5), VELMORA2_OK);
  EXPECT_EQ(buffer.Length(), 44u);
}

TEST(WaveBufferTest, GrowsWhenAWriteWouldReachTheCapacity) {
  struct Case {
    int fill;  // samples written first (in one run)
    std::uint32_t capacityAfterFill;
    std::uint32_t capacityAfterOneMore;
  };
  const Case cases[] = {
      // length 32764: one more sample makes 32766 < 32768, no growth
      {(32764 - 44) / 2, 32768, 32768},
      // length 32766: one more sample would reach 32768, so the block grows
      {(32766 - 44) / 2, 32768, 65536},
      // 16362 samples need exactly 32768 bytes: the first block grows at once
      {16362, 65536, 65536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    WaveBuffer buffer;
    ASSERT_EQ(buffer.AppendSilence(c.fill), VELMORA2_OK);
    EXPECT_EQ(buffer.Capacity(), c.capacityAfterFill);
    ASSERT_EQ(buffer.AppendSample(1), VELMORA2_OK);
    EXPECT_EQ(buffer.Capacity(), c.capacityAfterOneMore);
    // Strictly less: a length equal to the capacity is not allowed.
    EXPECT_LT(buffer.Length(), buffer.Capacity());
    EXPECT_EQ(buffer.Length(), 44u + 2u * static_cast<std::uint32_t>(c.fill + 1));
  }
}

TEST(WaveBufferTest, GrowthAddsTheSmallestStepMultipleLargerThanTheNeed) {
  WaveBuffer buffer;
  ASSERT_EQ(buffer.AppendSample(5), VELMORA2_OK);
  // The added size must exceed the need, so a need of exactly one step adds two.
  ASSERT_EQ(buffer.AppendSilence(16384), VELMORA2_OK);  // 32768 bytes add 65536
  EXPECT_EQ(buffer.Capacity(), 32768u + 65536u);
  EXPECT_EQ(U16At(buffer.Data() + 44), 5);  // the old samples were carried over
}

TEST(WaveBufferTest, GrowthIsLinearInTheImageSize) {
  // 24 MB written a frame of 40 samples at a time, as the renderer writes:
  // one 32 KiB step at a time this took 733 blocks. Adding half the
  // capacity each time takes one block per growth by 1.5.
  WaveBuffer buffer;
  // Restarts the allocation count and makes no allocation fail.
  testing::FailAllocationNumber(0);
  std::uint64_t copied = 0;  // bytes carried over by the growths
  std::uint32_t capacity = 0;
  for (int frame = 0; frame < 300000; ++frame) {
    ASSERT_EQ(buffer.AppendSilence(40), VELMORA2_OK);
    if (buffer.Capacity() != capacity) {
      // A frame is 40 samples of 2 bytes, so subtracting 80 gives the length before this append,
      // which is what the growth had to copy. The first block has nothing to carry over.
      copied += capacity == 0 ? 0 : buffer.Length() - 80;
      capacity = buffer.Capacity();
    }
  }
  EXPECT_EQ(buffer.Length(), 44u + 24000000u);
  EXPECT_LE(testing::AllocationCount(), 20);
  // With growth by 1.5 each copy is about two thirds of the next, so the sum 1 + 2/3 + 4/9 + ...
  // stays below 3 times the final length.
  EXPECT_LT(copied, 3u * 24000000u);
  EXPECT_LT(buffer.Capacity(), buffer.Length() / 2 * 3 + WaveBuffer::kGrowthStep);
}

TEST(WaveBufferTest, AnImageBeyondTheBoundFailsWithTheBufferUnchanged) {
  WaveBuffer buffer;
  ASSERT_EQ(buffer.AppendSample(9), VELMORA2_OK);
  const std::uint8_t* block = buffer.Data();
  // One sample more than the bound leaves room for, and far more; no block
  // is asked for.
  const int oneTooMany = static_cast<int>((WaveBuffer::kMaxImageBytes - buffer.Length()) / 2 + 1);
  testing::FailAllocationNumber(0);
  // The largest int also guards the arithmetic: 46 + 2 * 0x7FFFFFFF is 4294967340, which would
  // wrap to 44 in 32 bits and seem to fit.
  for (int count : {oneTooMany, 0x7FFFFFFF}) {
    EXPECT_EQ(buffer.AppendSilence(count), VELMORA2_OUT_OF_MEMORY) << count;
    EXPECT_EQ(buffer.Data(), block);
    EXPECT_EQ(buffer.Capacity(), 32768u);
    EXPECT_EQ(buffer.Length(), 46u);
  }
  EXPECT_EQ(testing::AllocationCount(), 0);
}

TEST(WaveBufferTest, HeaderDescribesEightKilohertzSixteenBitMono) {
  WaveBuffer buffer;
  ASSERT_EQ(buffer.AppendSilence(1000), VELMORA2_OK);
  std::uint8_t* image = nullptr;
  int size = 0;
  ASSERT_EQ(buffer.TakeImage(&image, &size), VELMORA2_OK);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(size, 2044);
  EXPECT_EQ(std::memcmp(image, "RIFF", 4), 0);
  // The RIFF size leaves out its own 8 leading bytes: 2044 - 8.
  EXPECT_EQ(U32At(image + 4), 2036u);
  EXPECT_EQ(std::memcmp(image + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(U32At(image + 16), 16u);
  EXPECT_EQ(U16At(image + 20), 1);
  EXPECT_EQ(U16At(image + 22), 1);
  EXPECT_EQ(U32At(image + 24), 8000u);
  // Bytes per second: 8000 samples of 2 bytes.
  EXPECT_EQ(U32At(image + 28), 16000u);
  EXPECT_EQ(U16At(image + 32), 2);
  EXPECT_EQ(U16At(image + 34), 16);
  EXPECT_EQ(std::memcmp(image + 36, "data", 4), 0);
  EXPECT_EQ(U32At(image + 40), 2000u);
  // The buffer is empty again and the block is the caller's.
  EXPECT_EQ(buffer.Data(), nullptr);
  EXPECT_EQ(buffer.Length(), 0u);
  EXPECT_EQ(buffer.Capacity(), 0u);
  ReleaseBlock(image);
}

TEST(WaveBufferTest, TakingAnUntouchedBufferGivesAnEmptyImage) {
  WaveBuffer buffer;
  std::uint8_t* image = nullptr;
  int size = 0;
  // No append has made a block, so taking the image has to allocate one for the header.
  ASSERT_EQ(buffer.TakeImage(&image, &size), VELMORA2_OK);
  EXPECT_EQ(size, 44);
  EXPECT_EQ(U32At(image + 4), 36u);
  EXPECT_EQ(U32At(image + 40), 0u);
  ReleaseBlock(image);
}

TEST(WaveBufferTest, DestructionReleasesTheBlockUnlessTaken) {
  const int before = LiveBlocks();
  std::uint8_t* image = nullptr;
  {
    WaveBuffer held;
    ASSERT_EQ(held.AppendSample(1), VELMORA2_OK);
    WaveBuffer taken;
    ASSERT_EQ(taken.AppendSample(1), VELMORA2_OK);
    int size = 0;
    ASSERT_EQ(taken.TakeImage(&image, &size), VELMORA2_OK);
    // One block each: taking hands over the existing block and leaves no extra copy live.
    EXPECT_EQ(LiveBlocks(), before + 2);
  }
  EXPECT_EQ(LiveBlocks(), before + 1);  // only the taken image is left
  ReleaseBlock(image);
  EXPECT_EQ(LiveBlocks(), before);
}

TEST(WaveBufferTest, FailedFirstAllocationLeavesNoBlock) {
  WaveBuffer buffer;
  {
    ScopedAllocationFailure fail(1);
    EXPECT_EQ(buffer.AppendSample(1), VELMORA2_OUT_OF_MEMORY);
  }
  EXPECT_EQ(buffer.Data(), nullptr);
  EXPECT_EQ(buffer.Capacity(), 0u);
  EXPECT_EQ(buffer.Length(), 0u);

  // Any non-null value will do, as it is never dereferenced; it shows that failure sets the
  // pointer to null but leaves the size alone.
  std::uint8_t* image = reinterpret_cast<std::uint8_t*>(&buffer);
  int size = 1234;
  ScopedAllocationFailure fail(1);
  EXPECT_EQ(buffer.TakeImage(&image, &size), VELMORA2_OUT_OF_MEMORY);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(size, 1234);
}

TEST(WaveBufferTest, FailedGrowthKeepsTheOldBlockAndItsSamples) {
  WaveBuffer buffer;
  ASSERT_EQ(buffer.AppendSilence(100), VELMORA2_OK);
  ASSERT_EQ(buffer.AppendSample(77), VELMORA2_OK);
  const std::uint8_t* block = buffer.Data();
  {
    ScopedAllocationFailure fail(1);
    // 40000 more bytes cannot fit in 32768, so this append must ask for a new block.
    EXPECT_EQ(buffer.AppendSilence(20000), VELMORA2_OUT_OF_MEMORY);
  }
  EXPECT_EQ(buffer.Data(), block);
  EXPECT_EQ(buffer.Capacity(), 32768u);
  EXPECT_EQ(buffer.Length(), 44u + 202u);
  // The 100 silent samples take 200 bytes, so 77 is the last sample before the failure.
  EXPECT_EQ(U16At(buffer.Data() + 44 + 200), 77);
}

}  // namespace
}  // namespace velmora2

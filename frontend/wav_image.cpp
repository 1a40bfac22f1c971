// RIFF/WAVE images.
#include "frontend/wav_image.h"

#include <cstring>

namespace velmora2 {
namespace frontend {
namespace {

constexpr std::size_t kHeaderBytes = 44;

// Writes the low byte first whatever the byte order of the host, as RIFF requires; bits above the
// sixteenth are dropped.
void PutU16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void PutU32(std::uint8_t* at, std::uint32_t value) {
  PutU16(at, value & 0xFFFF);
  PutU16(at + 2, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> WavImage(const std::vector<std::int16_t>& samples, int rate) {
  std::vector<std::uint8_t> image(kHeaderBytes + 2 * samples.size());
  const std::uint32_t dataSize = static_cast<std::uint32_t>(2 * samples.size());
  std::uint8_t* h = image.data();
  std::memcpy(h + 0, "RIFF", 4);
  // The RIFF size leaves out its own 8 bytes of name and size, so it is the data plus the other 36
  // header bytes. For 100 samples the data size is 200, this field 236 and the whole image 244.
  PutU32(h + 4, dataSize + 36);
  std::memcpy(h + 8, "WAVE", 4);
  std::memcpy(h + 12, "fmt ", 4);
  PutU32(h + 16, 16);                                    // size of the format chunk
  PutU16(h + 20, 1);                                     // linear PCM
  PutU16(h + 22, 1);                                     // one channel
  PutU32(h + 24, static_cast<std::uint32_t>(rate));      // samples per second
  PutU32(h + 28, static_cast<std::uint32_t>(2 * rate));  // bytes per second
  PutU16(h + 32, 2);                                     // bytes per sample frame
  PutU16(h + 34, 16);                                    // bits per sample
  std::memcpy(h + 36, "data", 4);
  PutU32(h + 40, dataSize);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The cast keeps the bit pattern of negative samples: -2 becomes 0xFFFE and is stored as FE
    // FF.
    PutU16(h + kHeaderBytes + 2 * i, static_cast<std::uint16_t>(samples[i]));
  }
  return image;
}

// Skips the header without reading it, so the image must have the 44-byte layout that WavImage
// writes.
std::vector<std::int16_t> WavSamples(const std::uint8_t* image, std::size_t size) {
  // The comparison keeps the unsigned subtraction from wrapping on short input, which gives no
  // samples. An odd last byte is dropped: 47 bytes give one sample.
  std::vector<std::int16_t> samples(size > kHeaderBytes ? (size - kHeaderBytes) / 2 : 0);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::uint8_t* at = image + kHeaderBytes + 2 * i;
    // The bytes combine as an int from 0 to 65535, and the cast restores the sign: FE FF is 65534
    // and becomes -2.
    samples[i] = static_cast<std::int16_t>(at[0] | (at[1] << 8));
  }
  return samples;
}

}  // namespace frontend
}  // namespace velmora2

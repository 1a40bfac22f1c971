// The pitch control: a voice image copy with its base pitch fields moved.
#include "frontend/pitched_voice.h"

#include <algorithm>
#include <cmath>

#include "voice/voice_format.h"

namespace velmora2 {
namespace frontend {
namespace {

namespace vf = voice_format;

// Where the lost part of a limited gain is made up: a middle contour value
// at a middle phrase level (in 1/1024).
constexpr double kMiddleContourValue = 50.0;
constexpr double kMiddleLevel = 768.0 / 1024.0;
// Pitch units per Hz.
constexpr double kUnitsPerHz = 64.0;

void WriteU16(std::uint8_t* at, unsigned value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

long Limited(double value, long lowest, long highest) {
  return std::clamp(std::lround(value), lowest, highest);
}

// Makes the first `size` / 2 words of `image` sum to 0 through the balance
// word.
void Rebalance(std::vector<std::uint8_t>& image, std::size_t size) {
  std::uint32_t sum = 0;
  for (std::size_t word = 0; word < size / 2; ++word) {
    if (2 * word != vf::kBalanceOffset) sum += ReadU16(&image[2 * word]);
  }
  WriteU16(&image[vf::kBalanceOffset], (0x10000u - (sum & 0xFFFFu)) & 0xFFFFu);
}

}  // namespace

std::size_t VoiceImageSize(const std::uint8_t* image, std::size_t readable) {
  if (readable < static_cast<std::size_t>(vf::kHeaderSize)) return 0;
  const std::size_t total = ReadU16(image + vf::kTotalSizeOffset);
  if (total >= 2) return std::min(total, readable);
  std::size_t at = 0;
  for (int chunk = 0; chunk < vf::kChunkCount; ++chunk) {
    if (at + vf::kChunkHeadSize > readable) return 0;
    const int chunkSize = ReadS16(image + at + vf::kChunkSizeOffset);
    if (chunkSize < vf::kChunkHeadSize) return 0;
    at += static_cast<std::size_t>(chunkSize);
  }
  return std::min(at, readable);
}

bool PitchedVoice(const std::uint8_t* image, std::size_t size, double semitones, std::vector<std::uint8_t>& copy) {
  if (size < static_cast<std::size_t>(vf::kHeaderSize)) return false;
  const int headerSize = ReadS16(image + vf::kChunkSizeOffset);
  if (headerSize < vf::kHeaderSize || ReadU16(image + vf::kChunkTagOffset) != vf::kChunkTags[vf::kHeaderChunk]) {
    return false;
  }
  const std::size_t prosody = static_cast<std::size_t>(headerSize);
  const std::size_t fields = prosody + vf::kChunkHeadSize;
  if (fields + vf::kQuestionRiseOffset + 2 > size ||
      ReadU16(image + prosody + vf::kChunkTagOffset) != vf::kChunkTags[vf::kProsodyChunk]) {
    return false;
  }
  copy.assign(image, image + size);
  std::uint8_t* block = &copy[fields];
  const double factor = std::pow(2.0, semitones / 12.0);
  const double gain = static_cast<std::int8_t>(block[vf::kGainOffset]);
  const double scaledBase = static_cast<std::int8_t>(block[vf::kScaledBaseOffset]);
  const double base = ReadS16(block + vf::kBaseOffset);
  const long newGain = Limited(gain * factor, -128, 127);
  const double lostHz = (gain * factor - static_cast<double>(newGain)) * kMiddleContourValue * kMiddleLevel / kUnitsPerHz;
  block[vf::kGainOffset] = static_cast<std::uint8_t>(static_cast<std::int8_t>(newGain));
  block[vf::kScaledBaseOffset] = static_cast<std::uint8_t>(static_cast<std::int8_t>(Limited(scaledBase * factor, -128, 127)));
  const double rise = ReadS16(block + vf::kQuestionRiseOffset);
  WriteU16(block + vf::kQuestionRiseOffset, static_cast<unsigned>(Limited(rise * factor, -32768, 32767)) & 0xFFFFu);
  WriteU16(block + vf::kBaseOffset, static_cast<unsigned>(Limited(base * factor + lostHz, -32768, 32767)) & 0xFFFFu);
  const std::size_t summed = ReadU16(&copy[vf::kTotalSizeOffset]);
  if (summed / 2 > 0 && summed <= copy.size()) Rebalance(copy, summed);
  return true;
}

}  // namespace frontend
}  // namespace velmora2

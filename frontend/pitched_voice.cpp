// The pitch control: a voice image copy with its base pitch fields moved.
#include "frontend/pitched_voice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "voice/voice_format.h"

namespace velmora2 {
namespace frontend {
namespace {

namespace vf = voice_format;

// Where the part of the pitch that the fields cannot hold is made up in the
// base: a middle contour value at a middle phrase level.
constexpr double kMiddleContourValue = 50.0;
constexpr double kMiddleLevel = 768.0 / 1024.0;
// Pitch units per Hz, and the level of 1.
constexpr double kUnitsPerHz = 64.0;
constexpr double kLevelOne = 1024.0;
// The largest scaled contour value the pitch stage holds (it is taken as a
// signed 16-bit number).
constexpr double kLargestScaledValue = 32767.0;

void WriteU16(std::uint8_t* at, unsigned value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

long Limited(double value, long lowest, long highest) { return std::clamp(std::lround(value), lowest, highest); }

void WriteS16(std::uint8_t* at, double value) {
  WriteU16(at, static_cast<unsigned>(Limited(value, -32768, 32767)) & 0xFFFFu);
}

void WriteS8(std::uint8_t* at, double value) {
  *at = static_cast<std::uint8_t>(static_cast<std::int8_t>(Limited(value, -128, 127)));
}

// The 16-bit sum of the first `size` / 2 words.
std::uint32_t WordSum(const std::vector<std::uint8_t>& image, std::size_t size) {
  std::uint32_t sum = 0;
  for (std::size_t word = 0; word < size / 2; ++word) sum += ReadU16(&image[2 * word]);
  return sum & 0xFFFFu;
}

// The largest contour value the pitch stage reads: positions 0 to 8 of
// every record, but only 0 to 5 of the last, whose last bytes are start
// levels.
int LargestContourValue(const std::uint8_t* block, std::size_t payload) {
  int largest = 1;
  for (int record = 0; record < vf::kContourRecordCount; ++record) {
    const int values = record + 1 < vf::kContourRecordCount ? vf::kContourValueCount : 6;
    for (int i = 1; i <= values; ++i) {
      const std::size_t at = static_cast<std::size_t>(vf::kContourOffset + record * vf::kContourRecordSize + i);
      if (at < payload) largest = std::max(largest, std::abs(static_cast<int>(static_cast<std::int8_t>(block[at]))));
    }
  }
  return largest;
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
  const std::size_t levels = fields + vf::kStartLevelBase + 2 * vf::kFirstStartLevelType;
  if (levels + 2 * vf::kStartLevelCount > size ||
      ReadU16(image + prosody + vf::kChunkTagOffset) != vf::kChunkTags[vf::kProsodyChunk]) {
    return false;
  }
  copy.assign(image, image + size);
  const std::size_t summed = std::min<std::size_t>(ReadU16(&copy[vf::kTotalSizeOffset]), copy.size());
  const std::uint32_t sumBefore = WordSum(copy, summed);

  std::uint8_t* block = &copy[fields];
  const double factor = std::pow(2.0, semitones / 12.0);
  const double gain = static_cast<std::int8_t>(block[vf::kGainOffset]);
  const double scaledBase = static_cast<std::int8_t>(block[vf::kScaledBaseOffset]);
  const double base = ReadS16(block + vf::kBaseOffset);
  double startLevel[vf::kStartLevelCount];
  double highestLevel = 1.0;
  for (int t = 0; t < vf::kStartLevelCount; ++t) {
    startLevel[t] = ReadS16(&copy[levels + 2 * static_cast<std::size_t>(t)]);
    highestLevel = std::max(highestLevel, startLevel[t]);
  }
  // The gain takes what its byte holds; the rest of the factor goes into
  // the phrase levels (which multiply the gain's part and the scaled base),
  // as far as the scaled contour values stay within 16 bits.
  const double newGain = std::clamp(std::round(gain * factor), -128.0, 127.0);
  double levelFactor = newGain != 0.0 ? gain * factor / newGain : 1.0;
  const double largestValue = LargestContourValue(block, copy.size() - fields) * std::abs(newGain) +
                              std::abs(scaledBase) * kUnitsPerHz * factor;
  levelFactor =
      std::clamp(levelFactor, 1.0, std::max(1.0, kLargestScaledValue * kLevelOne / (largestValue * highestLevel)));
  const double newScaledBase = scaledBase * factor / levelFactor;
  // What neither holds is made up in the base at a middle contour value.
  const double lostHz = (gain * factor - newGain * levelFactor) * kMiddleContourValue * kMiddleLevel / kUnitsPerHz;
  WriteS8(block + vf::kGainOffset, newGain);
  WriteS8(block + vf::kScaledBaseOffset, newScaledBase);
  WriteS16(block + vf::kBaseOffset, factor * (base - scaledBase) + newScaledBase + lostHz);
  WriteS16(block + vf::kQuestionRiseOffset, ReadS16(block + vf::kQuestionRiseOffset) * factor);
  if (levelFactor != 1.0) {
    for (int t = 0; t < vf::kStartLevelCount; ++t) {
      WriteS16(&copy[levels + 2 * static_cast<std::size_t>(t)], startLevel[t] * levelFactor);
    }
  }
  // The balance word keeps the sum of the words what it was: 0 for a sound
  // image, and not 0 for a damaged one, which the loader then refuses as it
  // refuses the original.
  if (summed / 2 > static_cast<std::size_t>(vf::kBalanceOffset) / 2) {
    const std::uint32_t change = (WordSum(copy, summed) - sumBefore) & 0xFFFFu;
    WriteU16(&copy[vf::kBalanceOffset], (ReadU16(&copy[vf::kBalanceOffset]) - change) & 0xFFFFu);
  }
  return true;
}

}  // namespace frontend
}  // namespace velmora2

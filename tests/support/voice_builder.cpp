/*
 * Serialises the tables a test has edited into a voice image of little-endian words. The
 * constructor fills them with a minimal silent voice, the accessors let a test change them, and
 * Build turns each table into a payload and wraps the payloads as chunks in a fixed order. Build
 * works in local vectors, so one builder can be edited and built again. The total size and the
 * balance word are set last, because both depend on the finished bytes.
 */
#include "tests/support/voice_builder.h"

#include <cstring>

#include "voice/voice_format.h"

namespace velmora2 {
namespace testing {
namespace vf = voice_format;

namespace {

void PutU16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The tables hold plain samples; the mask is applied only here, so a silent sample 0 is written as
// the mask itself.
void PutSample(std::vector<std::uint8_t>& out, int value) {
  PutU16(out, (value & 0xFFFF) ^ vf::kSampleMask);
}

void SetU16At(std::vector<std::uint8_t>& bytes, std::size_t offset, int value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Appends a chunk: its head (size and tag) and payload.
void PutChunk(std::vector<std::uint8_t>& image, int position, const std::vector<std::uint8_t>& payload) {
  // The size field counts the 4-byte head too: a 1222-byte payload is recorded as 1226.
  PutU16(image, static_cast<int>(payload.size()) + vf::kChunkHeadSize);
  PutU16(image, vf::kChunkTags[position]);
  image.insert(image.end(), payload.begin(), payload.end());
}

// Both tables grow together, so selector n belongs to row n.
void PutRow(std::vector<std::uint8_t>& rows, std::vector<std::uint8_t>& selectors, const BuilderRow& row) {
  PutU16(rows, row.time);
  rows.push_back(static_cast<std::uint8_t>(row.byte2));
  rows.push_back(static_cast<std::uint8_t>(row.byte3));
  selectors.push_back(static_cast<std::uint8_t>(row.selector));
}

}  // namespace

VoiceBuilder::VoiceBuilder()
    : prosody_(vf::kProsodyPayloadSize, 0), pulse_(vf::kPulseSampleCount, 0), noise_(vf::kNoiseSampleCount, 0) {
  BuilderUnit silent;
  silent.voiced.push_back(BuilderRow{0, 0, 0, vf::kPathOff});
  steady_.push_back(silent);
  // push_back copied the unit, so the steady one keeps its keys (0, 0).
  silent.firstKey = silent.secondKey = 255;
  transition_.push_back(silent);
  // The cosines of k pi / 9: a flat spectrum.
  BuilderSet flat;
  // In Q15, k = 1 gives 32768 x cos 20° = 30792 and k = 3 gives 32768 x 0.5 = 16384.
  flat.lsp = {30792, 25102, 16384, 5690, -5690, -16384, -25102, -30792};
  sets_.push_back(flat);
  bursts_.push_back(std::array<int, 80>{});
}

// The offset counts from the payload's start, without the chunk head; at() throws if it lies
// outside. A value of -1 is stored as 0xFF.
void VoiceBuilder::SetProsodyS8(int offset, int value) {
  prosody_.at(static_cast<std::size_t>(offset)) = static_cast<std::uint8_t>(value & 0xFF);
}

void VoiceBuilder::SetProsodyS16(int offset, int value) {
  SetU16At(prosody_, static_cast<std::size_t>(offset), value);
}

std::vector<std::uint8_t> VoiceBuilder::Build() const {
  // Unit dictionary: counts, unit table, breakpoint rows, selector bytes.
  std::vector<std::uint8_t> entries;
  std::vector<std::uint8_t> rows;
  std::vector<std::uint8_t> selectors;
  auto addUnit = [&](const BuilderUnit& unit) {
    // Taken before the unit's rows are added, so both offsets point at its first row. This one
    // counts rows, not bytes.
    const int rowOffset = static_cast<int>(rows.size()) / vf::kBreakpointSize;
    const int selectorOffset = static_cast<int>(selectors.size());
    // The entry has one offset per table for all its rows, so the order matters: unvoiced rows
    // start where the voiced ones end, and the burst row is last.
    for (const BuilderRow& row : unit.voiced) PutRow(rows, selectors, row);
    for (const BuilderRow& row : unit.unvoiced) PutRow(rows, selectors, row);
    if (unit.hasBurst) PutRow(rows, selectors, unit.burst);
    entries.push_back(static_cast<std::uint8_t>(unit.firstKey));
    entries.push_back(static_cast<std::uint8_t>(unit.secondKey));
    PutU16(entries, unit.duration);
    // Count and offset share a word: 2 unvoiced rows without a burst at selector 5 give 2 | 5 << 4
    // = 82. The count must stay below 16 and clear of the burst flag, the offset below 4096.
    PutU16(entries, static_cast<int>(unit.unvoiced.size()) | (unit.hasBurst ? vf::kBurstFlag : 0) |
                        (selectorOffset << 4));
    PutU16(entries, static_cast<int>(unit.voiced.size()) | (rowOffset << 4));
  };
  // Steady units come first, so transition unit n has entry steady_.size() + n.
  for (const BuilderUnit& unit : steady_) addUnit(unit);
  for (const BuilderUnit& unit : transition_) addUnit(unit);
  std::vector<std::uint8_t> dictionary;
  dictionary.push_back(static_cast<std::uint8_t>(steady_.size()));
  dictionary.push_back(static_cast<std::uint8_t>(transition_.size()));
  PutU16(dictionary, static_cast<int>(rows.size()) / vf::kBreakpointSize);
  PutU16(dictionary, static_cast<int>(selectors.size()));
  dictionary.insert(dictionary.end(), entries.begin(), entries.end());
  dictionary.insert(dictionary.end(), rows.begin(), rows.end());
  dictionary.insert(dictionary.end(), selectors.begin(), selectors.end());

  std::vector<std::uint8_t> spectra;
  PutU16(spectra, static_cast<int>(sets_.size()));
  for (const BuilderSet& set : sets_) {
    for (int cosine : set.lsp) PutU16(spectra, cosine);
    PutU16(spectra, set.pulseLevel);
    PutU16(spectra, set.noiseLevel);
    // Filler that brings a set to 14 words, 28 bytes.
    for (int spare = 0; spare < 4; ++spare) PutU16(spectra, 0);
  }
  std::vector<std::uint8_t> pulse;
  PutU16(pulse, pulseRatio_);
  for (int sample : pulse_) PutSample(pulse, sample);
  std::vector<std::uint8_t> noise;
  for (int sample : noise_) PutSample(noise, sample);
  std::vector<std::uint8_t> bursts;
  PutU16(bursts, static_cast<int>(bursts_.size()));
  for (const auto& burst : bursts_) {
    for (int sample : burst) PutSample(bursts, sample);
  }

  // PutChunk adds the head, so the payload is shorter than the header by that much.
  std::vector<std::uint8_t> header(vf::kHeaderSize - vf::kChunkHeadSize, 0);
  std::memcpy(header.data(), vf::kMakerMark, vf::kMakerMarkLength);
  std::vector<std::uint8_t> image;
  PutChunk(image, vf::kHeaderChunk, header);
  PutChunk(image, vf::kProsodyChunk, prosody_);
  PutChunk(image, vf::kDictionaryChunk, dictionary);
  PutChunk(image, vf::kSpectraChunk, spectra);
  PutChunk(image, vf::kPulseChunk, pulse);
  PutChunk(image, vf::kNoiseChunk, noise);
  PutChunk(image, vf::kBurstChunk, bursts);

  SetU16At(image, vf::kTotalSizeOffset, static_cast<int>(image.size()));
  // The total size is already in place because it is part of the sum. Adding the negated sum
  // brings all words to 0 modulo 0x10000: 0x1234 needs 0xEDCC.
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < image.size(); i += 2) sum += image[i] | (image[i + 1] << 8);
  SetU16At(image, vf::kBalanceOffset, static_cast<int>((0x10000u - (sum & 0xFFFF)) & 0xFFFF));
  return image;
}

}  // namespace testing
}  // namespace velmora2

// The layout of a voice image: chunk tags, fixed offsets and sizes, the
// maker mark and the sample mask.
//
// A voice image is a chain of seven chunks, back to back, in a fixed order.
// Every chunk starts with a 4-byte head: a signed 16-bit chunk size (the
// byte distance to the next chunk, head included) and a 16-bit tag. All
// multi-byte fields are little-endian. This file is the only place that
// spells the maker mark and the sample mask; everything that reads or writes
// voice images takes them from here.
#ifndef VELMORA2_VOICE_VOICE_FORMAT_H
#define VELMORA2_VOICE_VOICE_FORMAT_H

#include <cstdint>

#include "voice/little_endian.h"

namespace velmora2 {
namespace voice_format {

// The six characters that the header's first text field must contain.
inline constexpr char kMakerMark[] = "VLMRA2";
inline constexpr int kMakerMarkLength = 6;

// Every pulse, noise and burst sample is stored XOR-ed with this word.
inline constexpr std::uint16_t kSampleMask = 0x5A3C;

// Chunk heads.
inline constexpr int kChunkHeadSize = 4;
inline constexpr int kChunkSizeOffset = 0;
inline constexpr int kChunkTagOffset = 2;
// Largest value of the signed 16-bit chunk size.
inline constexpr int kMaxChunkSize = 32767;

// The seven chunks in their order in the image.
enum ChunkPosition {
  kHeaderChunk = 0,
  kProsodyChunk = 1,
  kDictionaryChunk = 2,
  kSpectraChunk = 3,
  kPulseChunk = 4,
  kNoiseChunk = 5,
  kBurstChunk = 6,
  kChunkCount = 7
};

inline constexpr std::uint16_t kChunkTags[kChunkCount] = {
    0xAA54,  // header
    0xBA57,  // prosody parameters
    0x8A57,  // unit dictionary
    0x9A54,  // spectral parameters
    0xEA54,  // pulse waveform
    0xFA54,  // noise table
    0xCA54,  // burst waveforms
};

// Header chunk: offsets from the image's first byte.
inline constexpr int kHeaderSize = 64;
inline constexpr int kHeaderTextOffset = 4;
inline constexpr int kHeaderTextSize = 32;
inline constexpr int kHeaderWord36Offset = 36;
inline constexpr int kSecondTextOffset = 38;
inline constexpr int kSecondTextSize = 18;
inline constexpr int kTimestampOffset = 56;
inline constexpr int kTotalSizeOffset = 60;
inline constexpr int kBalanceOffset = 62;

// Prosody parameter block: offsets into the chunk's payload.
inline constexpr int kProsodyPayloadSize = 1222;
inline constexpr int kGainOffset = 0;
inline constexpr int kScaledBaseOffset = 1;
inline constexpr int kBaseOffset = 2;
inline constexpr int kDeclinationOffset = 4;
inline constexpr int kQuestionRiseOffset = 6;
inline constexpr int kProsodyByte8Offset = 8;
inline constexpr int kContourOffset = 9;
inline constexpr int kContourRecordCount = 120;
// Byte 0 the stretch point, bytes 1 to 9 the contour values.
inline constexpr int kContourRecordSize = 10;
inline constexpr int kContourValueCount = 9;
// Start level of ending type t (2 to 9) at kStartLevelBase + 2 t.
inline constexpr int kStartLevelBase = 1202;
inline constexpr int kFirstStartLevelType = 2;
inline constexpr int kStartLevelCount = 8;

// Unit dictionary: offsets into the chunk's payload.
inline constexpr int kSteadyCountOffset = 0;
inline constexpr int kTransitionCountOffset = 1;
inline constexpr int kBreakpointCountOffset = 2;
inline constexpr int kSelectorSizeOffset = 4;
inline constexpr int kDictionaryCountsSize = 6;
inline constexpr int kUnitEntrySize = 8;
inline constexpr int kBreakpointSize = 4;

// Unit entry fields. The word at offset 4 holds the unvoiced row count
// (bits 0-2), the burst flag (bit 3) and the selector offset (bits 4-15);
// the word at offset 6 the voiced row count (bits 0-3) and the breakpoint
// offset (bits 4-15).
inline constexpr int kUnitFirstKeyOffset = 0;
inline constexpr int kUnitSecondKeyOffset = 1;
inline constexpr int kUnitDurationOffset = 2;
inline constexpr int kUnitSelectorWordOffset = 4;
inline constexpr int kUnitBreakpointWordOffset = 6;
inline constexpr int kMaxUnvoicedRows = 7;
inline constexpr int kMaxVoicedRows = 15;
inline constexpr int kMaxTableOffset = 4095;
inline constexpr std::uint16_t kBurstFlag = 0x0008;

// Selector bytes: values below kFirstSelectorMarker name a spectral set (or,
// on a burst row, a burst waveform).
inline constexpr int kFirstSelectorMarker = 252;
inline constexpr int kKeepPreviousSet = 252;
inline constexpr int kNextUnitSet = 253;
inline constexpr int kNoSpectralBreakpoint = 254;
inline constexpr int kPathOff = 255;

// Spectral parameter chunk: an int16 set count, then the sets.
inline constexpr int kSetCountSize = 2;
inline constexpr int kSpectralSetSize = 28;
inline constexpr int kSpectralSetWords = 14;
inline constexpr int kLspCount = 8;
inline constexpr int kPulseLevelWord = 8;
inline constexpr int kNoiseLevelWord = 9;

// Pulse waveform chunk: int16 pulse ratio (Q7), then the masked samples.
inline constexpr int kPulseRatioSize = 2;
inline constexpr int kPulseSampleCount = 600;
// Noise table chunk: masked samples only.
inline constexpr int kNoiseSampleCount = 1024;
// Burst waveform chunk: int16 burst count, then count waveforms.
inline constexpr int kBurstCountSize = 2;
inline constexpr int kBurstSampleCount = 80;

inline constexpr int kSampleSize = 2;

// Sample `index` of a masked table, unmasked.
inline std::int16_t UnmaskedSample(const std::uint8_t* table, int index) {
  return static_cast<std::int16_t>(ReadU16(table + kSampleSize * index) ^ kSampleMask);
}

// One row of the unit table, decoded.
struct UnitFields {
  int firstKey;
  int secondKey;
  int duration;
  int voicedRows;
  int unvoicedRows;
  bool hasBurst;
  int breakpointOffset;
  int selectorOffset;
  // Breakpoint rows (and selector bytes) the unit owns.
  int RowCount() const { return voicedRows + unvoicedRows + (hasBurst ? 1 : 0); }
};

inline UnitFields ReadUnitFields(const std::uint8_t* entry) {
  const std::uint16_t selectorWord = ReadU16(entry + kUnitSelectorWordOffset);
  const std::uint16_t breakpointWord = ReadU16(entry + kUnitBreakpointWordOffset);
  UnitFields unit;
  unit.firstKey = entry[kUnitFirstKeyOffset];
  unit.secondKey = entry[kUnitSecondKeyOffset];
  unit.duration = ReadU16(entry + kUnitDurationOffset);
  unit.unvoicedRows = selectorWord & kMaxUnvoicedRows;
  unit.hasBurst = (selectorWord & kBurstFlag) != 0;
  unit.selectorOffset = selectorWord >> 4;
  unit.voicedRows = breakpointWord & kMaxVoicedRows;
  unit.breakpointOffset = breakpointWord >> 4;
  return unit;
}

}  // namespace voice_format
}  // namespace velmora2

#endif

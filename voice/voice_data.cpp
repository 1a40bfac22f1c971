// VoiceData: the validated view of one voice image.
#include "voice/voice_data.h"

#include <cstring>

#include "voice/little_endian.h"
#include "voice/voice_format.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

namespace vf = voice_format;

// The status that reports a fault in the chunk at each position.
constexpr int kChunkStatus[vf::kChunkCount] = {
    VELMORA2_VOICE_BAD_HEADER, VELMORA2_VOICE_BAD_PROSODY, VELMORA2_VOICE_BAD_DICTIONARY,
    VELMORA2_VOICE_BAD_SPECTRA, VELMORA2_VOICE_BAD_PULSE, VELMORA2_VOICE_BAD_NOISE,
    VELMORA2_VOICE_BAD_BURSTS,
};

// How far the image reaches by its header's total size. A total size of 0
// or 1 sets no bound (such an image also skips the word sum).
class ImageExtent {
 public:
  explicit ImageExtent(int totalSize) : totalSize_(totalSize) {}
  bool Bounded() const { return totalSize_ >= 2; }
  // True when every byte before offset `end` lies within the image.
  bool Holds(int end) const { return !Bounded() || end <= totalSize_; }

 private:
  int totalSize_;
};

// Finds the chunk at `offset`: 0 when its head lies in the image, its tag
// is the one of `position`, its size covers at least the head and it ends
// within the image; otherwise the position's status.
int OpenChunk(const std::uint8_t* image, int offset, const ImageExtent& extent, int position,
              const std::uint8_t*& payload, int& payloadSize) {
  const int status = kChunkStatus[position];
  if (!extent.Holds(offset + vf::kChunkHeadSize)) return status;
  const std::uint8_t* head = image + offset;
  if (ReadU16(head + vf::kChunkTagOffset) != vf::kChunkTags[position]) return status;
  const int size = ReadS16(head + vf::kChunkSizeOffset);
  if (size < vf::kChunkHeadSize || !extent.Holds(offset + size)) return status;
  payload = head + vf::kChunkHeadSize;
  payloadSize = size - vf::kChunkHeadSize;
  return VELMORA2_OK;
}

// True when the first `length` bytes of `text` hold the maker mark.
bool HoldsMakerMark(const std::uint8_t* text, int length) {
  for (int start = 0; start + vf::kMakerMarkLength <= length; ++start) {
    if (std::memcmp(text + start, vf::kMakerMark, vf::kMakerMarkLength) == 0) return true;
  }
  return false;
}

// A voiced row's selector names a set when below 252; an unvoiced row's
// also when 254, which has no marker meaning on that path.
bool NamesVoicedSet(int selector) { return selector < vf::kFirstSelectorMarker; }
bool NamesUnvoicedSet(int selector) {
  return selector < vf::kFirstSelectorMarker || selector == vf::kNoSpectralBreakpoint;
}

}  // namespace

VoiceData::VoiceData() = default;

int VoiceData::LoadVoice(const std::uint8_t* image, bool checkIntegrity) {
  if (ReadU16(image + vf::kChunkTagOffset) != vf::kChunkTags[vf::kHeaderChunk]) {
    return VELMORA2_VOICE_BAD_HEADER;
  }
  const int headerSize = ReadS16(image + vf::kChunkSizeOffset);
  if (headerSize < vf::kHeaderSize) return VELMORA2_VOICE_BAD_HEADER;
  // With the header at least 64 bytes long, a total size of 2 or more that
  // holds the header is also at least 64.
  const ImageExtent extent(ReadU16(image + vf::kTotalSizeOffset));
  if (!extent.Holds(headerSize)) return VELMORA2_VOICE_BAD_HEADER;
  headerText_ = image + vf::kHeaderTextOffset;
  if (checkIntegrity && CheckVoiceIntegrity(image, headerText_) != kIntegrityPassed) {
    return VELMORA2_VOICE_DAMAGED;
  }

  int offset = headerSize;
  for (int position = vf::kProsodyChunk; position < vf::kChunkCount; ++position) {
    const std::uint8_t* payload = nullptr;
    int payloadSize = 0;
    int status = OpenChunk(image, offset, extent, position, payload, payloadSize);
    if (status == VELMORA2_OK) status = RecordChunk(position, payload, payloadSize);
    if (status != VELMORA2_OK) return status;
    offset += vf::kChunkHeadSize + payloadSize;
  }
  return CheckUnitReferences();
}

int VoiceData::RecordChunk(int position, const std::uint8_t* payload, int payloadSize) {
  switch (position) {
    case vf::kProsodyChunk: return RecordProsody(payload, payloadSize);
    case vf::kDictionaryChunk: return RecordDictionary(payload, payloadSize);
    case vf::kSpectraChunk: return RecordSpectra(payload, payloadSize);
    case vf::kPulseChunk: return RecordPulse(payload, payloadSize);
    case vf::kNoiseChunk: return RecordNoise(payload, payloadSize);
    case vf::kBurstChunk: return RecordBursts(payload, payloadSize);
    default: return VELMORA2_OK;
  }
}

int VoiceData::RecordProsody(const std::uint8_t* payload, int payloadSize) {
  if (payloadSize < vf::kProsodyPayloadSize) return VELMORA2_VOICE_BAD_PROSODY;
  prosodyBlock_ = payload;
  return VELMORA2_OK;
}

// The four counts, then the unit table, the breakpoint table and the
// selector table, which must end exactly where the chunk ends. Prosody falls
// back to entry S when no transition unit matches, so T may not be 0.
int VoiceData::RecordDictionary(const std::uint8_t* payload, int payloadSize) {
  if (payloadSize < vf::kDictionaryCountsSize) return VELMORA2_VOICE_BAD_TABLES;
  const int units = payload[vf::kSteadyCountOffset] + payload[vf::kTransitionCountOffset];
  const int unitTableSize = units * vf::kUnitEntrySize;
  const int breakpointTableSize = ReadU16(payload + vf::kBreakpointCountOffset) * vf::kBreakpointSize;
  const int selectorTableSize = ReadU16(payload + vf::kSelectorSizeOffset);
  if (vf::kDictionaryCountsSize + unitTableSize + breakpointTableSize + selectorTableSize != payloadSize) {
    return VELMORA2_VOICE_BAD_TABLES;
  }
  if (payload[vf::kTransitionCountOffset] == 0) return VELMORA2_VOICE_BAD_TABLES;
  dictionary_ = payload;
  unitTable_ = payload + vf::kDictionaryCountsSize;
  breakpointTable_ = unitTable_ + unitTableSize;
  selectorTable_ = breakpointTable_ + breakpointTableSize;
  return VELMORA2_OK;
}

int VoiceData::RecordSpectra(const std::uint8_t* payload, int payloadSize) {
  if (payloadSize < vf::kSetCountSize) return VELMORA2_VOICE_BAD_SPECTRA;
  const int count = ReadS16(payload);
  if (count < 0 || vf::kSetCountSize + count * vf::kSpectralSetSize > payloadSize) {
    return VELMORA2_VOICE_BAD_SPECTRA;
  }
  setCount_ = static_cast<std::int16_t>(count);
  spectralSets_ = payload + vf::kSetCountSize;
  return VELMORA2_OK;
}

int VoiceData::RecordPulse(const std::uint8_t* payload, int payloadSize) {
  if (payloadSize < vf::kPulseRatioSize + vf::kPulseSampleCount * vf::kSampleSize) {
    return VELMORA2_VOICE_BAD_PULSE;
  }
  pulseRatio_ = ReadS16(payload);
  pulseTable_ = payload + vf::kPulseRatioSize;
  return VELMORA2_OK;
}

int VoiceData::RecordNoise(const std::uint8_t* payload, int payloadSize) {
  if (payloadSize < vf::kNoiseSampleCount * vf::kSampleSize) return VELMORA2_VOICE_BAD_NOISE;
  noiseTable_ = payload;
  return VELMORA2_OK;
}

int VoiceData::RecordBursts(const std::uint8_t* payload, int payloadSize) {
  if (payloadSize < vf::kBurstCountSize) return VELMORA2_VOICE_BAD_BURSTS;
  const int count = ReadS16(payload);
  if (count < 0 ||
      vf::kBurstCountSize + count * vf::kBurstSampleCount * vf::kSampleSize > payloadSize) {
    return VELMORA2_VOICE_BAD_BURSTS;
  }
  burstCount_ = static_cast<std::int16_t>(count);
  burstTable_ = payload + vf::kBurstCountSize;
  return VELMORA2_OK;
}

// A unit owns vc voiced rows, uc unvoiced rows and, with its burst flag, one
// burst row, at its breakpoint offset, and as many selector bytes at its
// selector offset.
int VoiceData::CheckUnitReferences() const {
  const int units = SteadyCount() + TransitionCount();
  const int breakpoints = BreakpointCount();
  const int selectorSize = SelectorTableSize();
  const int sets = setCount_;
  for (int index = 0; index < units; ++index) {
    const vf::UnitFields unit = vf::ReadUnitFields(unitTable_ + index * vf::kUnitEntrySize);
    const int rows = unit.RowCount();
    if (unit.breakpointOffset + rows > breakpoints || unit.selectorOffset + rows > selectorSize) {
      return VELMORA2_VOICE_DAMAGED;
    }
    const std::uint8_t* selector = selectorTable_ + unit.selectorOffset;
    for (int row = 0; row < unit.voicedRows; ++row) {
      if (NamesVoicedSet(selector[row]) && selector[row] >= sets) return VELMORA2_VOICE_DAMAGED;
    }
    selector += unit.voicedRows;
    for (int row = 0; row < unit.unvoicedRows; ++row) {
      if (NamesUnvoicedSet(selector[row]) && selector[row] >= sets) return VELMORA2_VOICE_DAMAGED;
    }
    if (unit.hasBurst && selector[unit.unvoicedRows] >= burstCount_) return VELMORA2_VOICE_DAMAGED;
  }
  return VELMORA2_OK;
}

int VoiceData::SteadyCount() const {
  return dictionary_ == nullptr ? 0 : dictionary_[vf::kSteadyCountOffset];
}

int VoiceData::TransitionCount() const {
  return dictionary_ == nullptr ? 0 : dictionary_[vf::kTransitionCountOffset];
}

int VoiceData::BreakpointCount() const {
  return dictionary_ == nullptr ? 0 : ReadU16(dictionary_ + vf::kBreakpointCountOffset);
}

int VoiceData::SelectorTableSize() const {
  return dictionary_ == nullptr ? 0 : ReadU16(dictionary_ + vf::kSelectorSizeOffset);
}

int CheckVoiceIntegrity(const std::uint8_t* image, const std::uint8_t* text) {
  int length = 0;
  while (length < vf::kHeaderTextSize && text[length] != 0) ++length;
  if (!HoldsMakerMark(text, length)) return kMakerMarkMissing;
  // An odd total size leaves its last byte out of the sum.
  const int words = ReadU16(image + vf::kTotalSizeOffset) / 2;
  std::uint32_t sum = 0;
  for (int word = 0; word < words; ++word) sum += ReadU16(image + 2 * word);
  return (sum & 0xFFFF) == 0 ? kIntegrityPassed : kWordSumNotZero;
}

}  // namespace velmora2

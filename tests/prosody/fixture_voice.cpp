#include "tests/prosody/fixture_voice.h"

#include <cstring>
#include <utility>

#include "synth/voice_format.h"

namespace velmora2 {
namespace testing {

namespace {

namespace vf = voice_format;

constexpr int kUnitDuration = 200;
constexpr std::uint8_t kVoicingOff = 255;

class ImageWriter {
 public:
  void Byte(int value) { bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF)); }
  void Word(int value) {
    Byte(value);
    Byte(value >> 8);
  }
  void MaskedSamples(int count) {
    for (int i = 0; i < count; ++i) Word(vf::kSampleMask);  // silent samples
  }
  // Starts a chunk; EndChunk writes its size.
  void BeginChunk(int position) {
    chunkStart_ = bytes_.size();
    Word(0);
    Word(vf::kChunkTags[position]);
  }
  void EndChunk() { PutWord(chunkStart_, static_cast<int>(bytes_.size() - chunkStart_)); }
  void PutWord(std::size_t at, int value) {
    bytes_[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes_[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  }
  std::size_t Size() const { return bytes_.size(); }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t chunkStart_ = 0;
};

void WriteHeader(ImageWriter& w) {
  w.BeginChunk(vf::kHeaderChunk);
  char text[vf::kHeaderTextSize] = {};
  std::strcpy(text, "prosody fixture ");
  std::strcat(text, vf::kMakerMark);
  for (char c : text) w.Byte(c);
  w.Word(0);                                                // word 36, not read
  for (int i = 0; i < vf::kSecondTextSize; ++i) w.Byte(0);  // second text
  w.Word(0);                                                // time stamp
  w.Word(0);
  w.Word(0);  // total size, set at the end
  w.Word(0);  // balance word, set at the end
  w.EndChunk();
}

void WriteProsody(ImageWriter& w, const FixtureProsody& p) {
  std::vector<std::uint8_t> block(vf::kProsodyPayloadSize, 0);
  auto put16 = [&block](int at, int value) {
    block[at] = static_cast<std::uint8_t>(value & 0xFF);
    block[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  };
  block[vf::kGainOffset] = static_cast<std::uint8_t>(p.gain);
  block[vf::kScaledBaseOffset] = static_cast<std::uint8_t>(p.scaledBase);
  put16(vf::kBaseOffset, p.base);
  put16(vf::kDeclinationOffset, p.declination);
  put16(vf::kQuestionRiseOffset, p.questionRise);
  for (const ContourRecordValues& r : p.contour) {
    const int at = vf::kContourOffset + vf::kContourRecordSize * r.record;
    block[at] = static_cast<std::uint8_t>(r.stretch);
    for (std::size_t i = 0; i < r.values.size(); ++i) block[at + 1 + i] = static_cast<std::uint8_t>(r.values[i]);
  }
  // The start levels come after the contour table, as in every image.
  for (int t = 0; t < vf::kStartLevelCount; ++t) {
    put16(vf::kStartLevelBase + 2 * (vf::kFirstStartLevelType + t), p.startLevels[t]);
  }
  w.BeginChunk(vf::kProsodyChunk);
  for (std::uint8_t b : block) w.Byte(b);
  w.EndChunk();
}

void WriteUnit(ImageWriter& w, UnitKey key) {
  w.Byte(key.first);
  w.Byte(key.second);
  w.Word(kUnitDuration);
  w.Word(0);  // no unvoiced rows, no burst, selector offset 0
  w.Word(1);  // one voiced row at breakpoint offset 0
}

void WriteDictionary(ImageWriter& w, const FixtureUnits& units) {
  w.BeginChunk(vf::kDictionaryChunk);
  w.Byte(static_cast<int>(units.steady.size()));
  w.Byte(static_cast<int>(units.transition.size()));
  w.Word(1);  // breakpoints
  w.Word(2);  // selector bytes
  for (UnitKey key : units.steady) WriteUnit(w, key);
  for (UnitKey key : units.transition) WriteUnit(w, key);
  w.Word(kUnitDuration);  // the shared row: voicing off at the unit's end
  w.Byte(0);
  w.Byte(0);
  w.Byte(kVoicingOff);
  w.Byte(kVoicingOff);
  w.EndChunk();
}

void WriteSynthesisChunks(ImageWriter& w) {
  w.BeginChunk(vf::kSpectraChunk);
  w.Word(1);
  const int lsp[vf::kLspCount] = {30000, 24000, 16000, 6000, -4000, -14000, -24000, -30000};
  for (int q : lsp) w.Word(q);
  for (int i = vf::kLspCount; i < vf::kSpectralSetWords; ++i) w.Word(0);
  w.EndChunk();

  w.BeginChunk(vf::kPulseChunk);
  w.Word(128);  // pulse ratio 1.0
  w.MaskedSamples(vf::kPulseSampleCount);
  w.EndChunk();

  w.BeginChunk(vf::kNoiseChunk);
  w.MaskedSamples(vf::kNoiseSampleCount);
  w.EndChunk();

  w.BeginChunk(vf::kBurstChunk);
  w.Word(0);
  w.EndChunk();
}

// Sets the total size, then the balance word that makes the words sum to 0.
void Seal(ImageWriter& w) {
  w.PutWord(vf::kTotalSizeOffset, static_cast<int>(w.Size()));
  std::uint32_t sum = 0;
  const std::vector<std::uint8_t>& bytes = w.Bytes();
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) sum += bytes[i] | (bytes[i + 1] << 8);
  w.PutWord(vf::kBalanceOffset, static_cast<int>((0x10000 - (sum & 0xFFFF)) & 0xFFFF));
}

}  // namespace

std::vector<ContourRecordValues> ListedContourRecords() {
  return {
      {0, 0, {40, 81, 70}},
      {5, 0, {100, 75, 28}},
      {20, 0, {40, 81, 86}},
      {40, 0, {40, 81, 60}},
      {4, 5, {40, 76, 84, 86, 82, 74, 54}},
      {9, 4, {100, 88, 51, 38, 26, 20, 18}},
      {13, 5, {40, 100, 90, 57, 22, 3, 1}},
      {60, 0, {40, 70}},
      {65, 0, {100, 40}},
      {79, 4, {40, 65, 81, 84, 68, 6}},
      {80, 0, {40, 70}},
  };
}

FixtureUnits DefaultFixtureUnits() {
  return {
      {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {6, 6}, {1, 1}, {2, 1}, {25, 1}, {26, 1}},
      {{255, 255}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 25}, {1, 1}, {1, 25}, {2, 25}, {12, 0}, {12, 25}, {6, 0}},
  };
}

std::vector<std::uint8_t> BuildVoiceImage(const FixtureProsody& prosody, const FixtureUnits& units) {
  ImageWriter w;
  WriteHeader(w);
  WriteProsody(w, prosody);
  WriteDictionary(w, units);
  WriteSynthesisChunks(w);
  Seal(w);
  return std::move(w.Bytes());
}

FixtureVoice::FixtureVoice(const FixtureProsody& prosody, const FixtureUnits& units)
    : image_(BuildVoiceImage(prosody, units)), status_(voice_.LoadVoice(image_.data(), true)) {}

UnitKey FixtureVoice::KeyOf(int index) const {
  const std::uint8_t* entry = voice_.UnitTable() + vf::kUnitEntrySize * index;
  return UnitKey{entry[vf::kUnitFirstKeyOffset], entry[vf::kUnitSecondKeyOffset]};
}

}  // namespace testing
}  // namespace velmora2

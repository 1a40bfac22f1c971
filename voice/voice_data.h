// VoiceData: the validated view of one voice image.
//
// LoadVoice checks an image and records pointers into it; nothing is copied,
// so the image must stay unchanged while the VoiceData is in use.
#ifndef VELMORA2_VOICE_VOICE_DATA_H
#define VELMORA2_VOICE_VOICE_DATA_H

#include <cstdint>

namespace velmora2 {

class VoiceData {
 public:
  VoiceData();

  // Checks `image` and records its chunks. `checkIntegrity` asks for the
  // maker-mark and word-sum test. Returns 0 or a status 1000 to 1008; on
  // failure the fields not yet recorded keep their previous values.
  //
  // Codes, in the order they are checked: 1001 for a header chunk that is
  // not one (wrong tag, shorter than 64 bytes, or a total size of 2 to 63 or
  // smaller than the header); 1000 for a failed integrity test; then chunk
  // by chunk 1002 to 1007 for a chunk with the wrong tag, one that does not
  // lie within the image's total size, or one too small for what the
  // synthesizer reads from it, and 1008 for unit-dictionary tables that do
  // not fill their chunk exactly (or hold no transition unit); last 1000
  // for a unit whose rows, selector bytes, spectral sets or burst lie
  // outside their tables. A total size of 0 or 1 sets no bound: the chunks
  // are then taken as their sizes declare.
  int LoadVoice(const std::uint8_t* image, bool checkIntegrity);

  const std::uint8_t* HeaderText() const { return headerText_; }
  const std::uint8_t* ProsodyBlock() const { return prosodyBlock_; }
  const std::uint8_t* Dictionary() const { return dictionary_; }
  const std::uint8_t* UnitTable() const { return unitTable_; }
  const std::uint8_t* BreakpointTable() const { return breakpointTable_; }
  const std::uint8_t* SelectorTable() const { return selectorTable_; }
  const std::uint8_t* SpectralSets() const { return spectralSets_; }
  const std::uint8_t* PulseTable() const { return pulseTable_; }
  const std::uint8_t* NoiseTable() const { return noiseTable_; }
  const std::uint8_t* BurstTable() const { return burstTable_; }
  int SetCount() const { return setCount_; }
  int BurstCount() const { return burstCount_; }
  int PulseRatio() const { return pulseRatio_; }
  // S and T, the first two bytes of the unit dictionary.
  int SteadyCount() const;
  int TransitionCount() const;
  // Rows of the breakpoint table and bytes of the selector table.
  int BreakpointCount() const;
  int SelectorTableSize() const;

 private:
  // Check one chunk's payload and record its views; 0 or the chunk's status.
  int RecordChunk(int position, const std::uint8_t* payload, int payloadSize);
  int RecordProsody(const std::uint8_t* payload, int payloadSize);
  int RecordDictionary(const std::uint8_t* payload, int payloadSize);
  int RecordSpectra(const std::uint8_t* payload, int payloadSize);
  int RecordPulse(const std::uint8_t* payload, int payloadSize);
  int RecordNoise(const std::uint8_t* payload, int payloadSize);
  int RecordBursts(const std::uint8_t* payload, int payloadSize);
  // 0 when every unit's rows, selector bytes, sets and burst lie within
  // their tables, else 1000.
  int CheckUnitReferences() const;

  const std::uint8_t* headerText_ = nullptr;
  const std::uint8_t* prosodyBlock_ = nullptr;
  const std::uint8_t* dictionary_ = nullptr;
  const std::uint8_t* unitTable_ = nullptr;
  const std::uint8_t* breakpointTable_ = nullptr;
  const std::uint8_t* selectorTable_ = nullptr;
  const std::uint8_t* spectralSets_ = nullptr;
  const std::uint8_t* pulseTable_ = nullptr;
  const std::uint8_t* noiseTable_ = nullptr;
  const std::uint8_t* burstTable_ = nullptr;
  std::int16_t setCount_ = 0;
  std::int16_t burstCount_ = 0;
  std::int16_t pulseRatio_ = 128;
};

// Results of CheckVoiceIntegrity.
enum IntegrityResult { kIntegrityPassed = 0, kMakerMarkMissing = 1, kWordSumNotZero = 2 };

// 0 when the header text holds the maker mark and the image's words sum to
// 0 (over the total size its header records), 1 when the mark is missing,
// 2 when the sum is not 0. The mark is looked for only within the 32 bytes
// of the text field, up to its first NUL; a total size of 0 or 1 skips the
// sum.
int CheckVoiceIntegrity(const std::uint8_t* image, const std::uint8_t* text);

}  // namespace velmora2

#endif

// VoiceData: the validated view of one voice image, and the per-unit
// parameter tracks that run on from unit to unit during one call.
//
// LoadVoice checks an image and records pointers into it; nothing is copied,
// so the image must stay unchanged while the VoiceData is in use.
#ifndef VELMORA2_SYNTH_VOICE_DATA_H
#define VELMORA2_SYNTH_VOICE_DATA_H

#include <cstdint>

namespace velmora2 {

// One row of the unit table (8 bytes in the image, little-endian).
struct UnitEntry;

class VoiceData {
 public:
  VoiceData();

  // Checks `image` and records its chunks. `checkIntegrity` asks for the
  // maker-mark and word-sum test. Returns 0 or a status 1000 to 1008; on
  // failure the fields not yet recorded keep their previous values.
  int LoadVoice(const std::uint8_t* image, bool checkIntegrity);

  // Forgets which spectral sets the two synthesis filters hold.
  void ResetSetCaches();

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

 private:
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
  // The per-unit tracks and the last-set fields are added with the
  // interpolation stage; the two last-set fields live here already.
  std::uint8_t lastVoicedSet_ = 255;
  std::uint8_t lastUnvoicedSet_ = 255;
};

// 0 when the header text holds the maker mark and the image's words sum to
// 0 (over the total size its header records), 1 when the mark is missing,
// 2 when the sum is not 0.
int CheckVoiceIntegrity(const std::uint8_t* image, const std::uint8_t* text);

}  // namespace velmora2

#endif

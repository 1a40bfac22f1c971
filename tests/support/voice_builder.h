// Builds small, loadable voice images for tests: every table is given
// explicitly, and Build lays out the seven chunks, the header with the maker
// mark, the total size and the balance word.
#ifndef VELMORA2_TESTS_SUPPORT_VOICE_BUILDER_H
#define VELMORA2_TESTS_SUPPORT_VOICE_BUILDER_H

#include <array>
#include <cstdint>
#include <vector>

namespace velmora2 {
namespace testing {

struct BuilderRow {
  int time;
  int byte2;     // pulse weight (voiced), noise weight (unvoiced), gain (burst)
  int byte3;     // noise weight (voiced), unused otherwise
  int selector;  // set index, marker 252 to 255, or burst number
};

struct BuilderUnit {
  int firstKey = 0;
  int secondKey = 0;
  int duration = 400;
  std::vector<BuilderRow> voiced;
  std::vector<BuilderRow> unvoiced;
  bool hasBurst = false;
  BuilderRow burst{0, 0, 0, 0};
};

struct BuilderSet {
  std::array<int, 8> lsp{};  // Q15 cosines, falling
  int pulseLevel = 0;
  int noiseLevel = 0;
};

class VoiceBuilder {
 public:
  // One steady unit keyed (0, 0) and one transition unit keyed (255, 255),
  // both silent; one flat spectral set; zero prosody, pulse, noise and one
  // silent burst.
  VoiceBuilder();

  // The 1222-byte prosody payload, to be edited in place.
  std::vector<std::uint8_t>& Prosody() { return prosody_; }
  void SetProsodyS8(int offset, int value);
  void SetProsodyS16(int offset, int value);

  std::vector<BuilderUnit>& Steady() { return steady_; }
  std::vector<BuilderUnit>& Transition() { return transition_; }
  std::vector<BuilderSet>& Sets() { return sets_; }
  std::vector<int>& Pulse() { return pulse_; }   // 600 samples, unmasked
  std::vector<int>& Noise() { return noise_; }   // 1024 samples, unmasked
  std::vector<std::array<int, 80>>& Bursts() { return bursts_; }
  void SetPulseRatio(int ratio) { pulseRatio_ = ratio; }

  std::vector<std::uint8_t> Build() const;

 private:
  std::vector<std::uint8_t> prosody_;
  std::vector<BuilderUnit> steady_;
  std::vector<BuilderUnit> transition_;
  std::vector<BuilderSet> sets_;
  std::vector<int> pulse_;
  std::vector<int> noise_;
  std::vector<std::array<int, 80>> bursts_;
  int pulseRatio_ = 128;
};

}  // namespace testing
}  // namespace velmora2

#endif

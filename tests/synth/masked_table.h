// Test helper: a sample table stored the way a voice image stores it,
// masked little-endian 16-bit words, placed at an odd address so that the
// readers are also shown to need no alignment.
#ifndef VELMORA2_TESTS_SYNTH_MASKED_TABLE_H
#define VELMORA2_TESTS_SYNTH_MASKED_TABLE_H

#include <cstdint>
#include <vector>

#include "voice/voice_format.h"

namespace velmora2 {
namespace testing {

class MaskedTable {
 public:
  explicit MaskedTable(const std::vector<std::int16_t>& samples)
      : bytes_(1 + 2 * samples.size()) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const std::uint16_t stored =
          static_cast<std::uint16_t>(samples[i]) ^ voice_format::kSampleMask;
      bytes_[1 + 2 * i] = static_cast<std::uint8_t>(stored & 0xFF);
      bytes_[2 + 2 * i] = static_cast<std::uint8_t>(stored >> 8);
    }
  }

  const std::uint8_t* Data() const { return bytes_.data() + 1; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace testing
}  // namespace velmora2

#endif

// The bench's caller voice whose units are all long.
#include "bench/long_unit_voice.h"

#include "data/builtin_voice.h"
#include "voice/little_endian.h"
#include "voice/voice_format.h"

namespace velmora2 {
namespace bench {
namespace vf = voice_format;

// Builds the voice in three steps on a private copy of the built-in image: it walks the chunks to
// the dictionary, overwrites each unit's duration, then recomputes the balance word, which must
// come last because the durations count in the sum.
std::vector<std::uint8_t> LongUnitVoice(int duration) {
  std::vector<std::uint8_t> image(kBuiltinVoiceImage, kBuiltinVoiceImage + kBuiltinVoiceImageSize);
  std::size_t chunk = 0;
  // Each chunk's own size leads to the next, so the dictionary is reached by adding up the sizes
  // before it.
  for (int position = 0; position < vf::kDictionaryChunk; ++position) {
    chunk += static_cast<std::size_t>(ReadS16(image.data() + chunk + vf::kChunkSizeOffset));
  }
  std::uint8_t* dictionary = image.data() + chunk + vf::kChunkHeadSize;
  const int units = dictionary[vf::kSteadyCountOffset] + dictionary[vf::kTransitionCountOffset];
  for (int u = 0; u < units; ++u) {
    std::uint8_t* field = dictionary + vf::kDictionaryCountsSize + vf::kUnitEntrySize * u + vf::kUnitDurationOffset;
    // Low byte first, keeping 16 bits: 65535 is stored as FF FF.
    field[0] = static_cast<std::uint8_t>(duration);
    field[1] = static_cast<std::uint8_t>(duration >> 8);
  }
  // The words over the total size must sum to 0 again.
  const int words = ReadU16(image.data() + vf::kTotalSizeOffset) / 2;
  std::uint16_t sum = 0;
  for (int word = 0; word < words; ++word) {
    // The balance word still holds its old value, so it stays out of the sum.
    if (2 * word != vf::kBalanceOffset) sum = static_cast<std::uint16_t>(sum + ReadU16(image.data() + 2 * word));
  }
  // For example, a sum of 0x1234 gives 0xEDCC; a sum of 0 wraps to 0.
  const std::uint16_t balance = static_cast<std::uint16_t>(0x10000 - sum);
  image[vf::kBalanceOffset] = static_cast<std::uint8_t>(balance);
  image[vf::kBalanceOffset + 1] = static_cast<std::uint8_t>(balance >> 8);
  return image;
}

}  // namespace bench
}  // namespace velmora2

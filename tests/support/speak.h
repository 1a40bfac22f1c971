// Test helper: one call of Velmora2_Synthe, with the image it returns copied
// out and released.
#ifndef VELMORA2_TESTS_SUPPORT_SPEAK_H
#define VELMORA2_TESTS_SUPPORT_SPEAK_H

#include <cstdint>
#include <string>
#include <vector>

namespace velmora2 {
namespace testing {

struct SyntheResult {
  int status = 0;                   // what the call wrote to size when it returned null
  std::vector<std::uint8_t> image;  // the WAV image, empty on failure
  bool operator==(const SyntheResult& other) const { return status == other.status && image == other.image; }
};

// Velmora2_Synthe(text, speed, &size, voice). `size` starts at a value no
// call reports, so a failure that leaves it unwritten shows.
SyntheResult Speak(const std::string& text, int speed = 100, const std::uint8_t* voice = nullptr);

}  // namespace testing
}  // namespace velmora2

#endif

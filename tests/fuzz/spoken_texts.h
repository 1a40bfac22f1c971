// The texts that the voice targets speak with a fuzzed voice image: each
// reaches other units, number readings, pauses and speeds.
#ifndef VELMORA2_TESTS_FUZZ_SPOKEN_TEXTS_H
#define VELMORA2_TESTS_FUZZ_SPOKEN_TEXTS_H

#include <string>

namespace velmora2 {
namespace fuzz {

struct SpokenText {
  std::string text;  // Shift-JIS
  int speed;
};

constexpr int kSpokenTextCount = 8;

// The texts, converted once.
const SpokenText& SpokenTextAt(int index);

}  // namespace fuzz
}  // namespace velmora2

#endif

// The inputs that the Windows DLL and the Linux library are both run on:
// one table, read by the host program of each platform, so that their
// results can be compared line by line and byte by byte.
#ifndef VELMORA2_TESTS_WINDOWS_CASE_TABLE_H
#define VELMORA2_TESTS_WINDOWS_CASE_TABLE_H

#include <cstdint>
#include <string>
#include <vector>

namespace velmora2 {
namespace windows_test {

// A voice image that a case passes to Velmora2_Synthe.
struct Voice {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// What a case does.
enum class Call {
  kSynthe,        // Velmora2_Synthe(text, speed, &size, voice)
  kSyntheNoSize,  // Velmora2_Synthe(text, speed, NULL, voice)
  kFreeNull,      // Velmora2_FreeWave(NULL)
};

struct Case {
  std::string name;  // letters, digits and "-": also a file name
  // The status the case must give (the library's own tests pin each one);
  // for kSyntheNoSize and kFreeNull 0.
  int expected = 0;
  Call call = Call::kSynthe;
  std::string text;  // Shift-JIS
  bool nullText = false;
  int speed = 100;
  int voice = -1;  // index into CaseTable::voices; -1 for NULL, the built-in voice
};

struct CaseTable {
  std::vector<Voice> voices;
  std::vector<Case> cases;
};

// The table, with voice images derived from `builtinVoice` (the bytes of
// voices/default.voice).
CaseTable MakeCaseTable(const std::vector<std::uint8_t>& builtinVoice);

}  // namespace windows_test
}  // namespace velmora2

#endif

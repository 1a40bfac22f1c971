// What the module writes to speech-dispatcher on its standard output:
// replies to commands, events while speaking, and audio for the daemon to
// play. Several threads write; each message leaves whole.
#ifndef VELMORA2_SD_VELMORA2_MODULE_OUTPUT_H_
#define VELMORA2_SD_VELMORA2_MODULE_OUTPUT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace velmora2 {
namespace sd_module {

class ModuleOutput {
 public:
  explicit ModuleOutput(std::FILE* stream) : stream_(stream) {}

  // Lines written as they stand, each followed by "\n", then flushed.
  // False when the daemon has gone (a broken pipe).
  bool Lines(const std::string& text);

  // "700-NAME" and "700 INDEX MARK".
  bool Mark(const std::string& name);

  // The 705 AUDIO event: its format lines, "705-AUDIO", a zero byte, the
  // 16-bit mono samples in the machine's byte order on one line, and "705
  // AUDIO". The samples' bytes are escaped so that none is a line feed: a
  // line feed or the escape byte 0x7D is written as 0x7D followed by the
  // byte with its bit 5 inverted.
  bool Audio(const std::int16_t* samples, std::size_t count, int sampleRate);

  // The escaping of Audio alone, for a test of it.
  static std::string Escape(const unsigned char* bytes, std::size_t size);

 private:
  bool Finish();

  std::mutex mutex_;
  std::FILE* stream_;
};

}  // namespace sd_module
}  // namespace velmora2

#endif  // VELMORA2_SD_VELMORA2_MODULE_OUTPUT_H_

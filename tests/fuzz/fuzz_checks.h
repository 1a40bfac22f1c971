// What every fuzz target checks about a call of Velmora2_Synthe, and the
// ways the targets turn fuzzer input into a caller's arguments. A broken
// rule aborts with a message on stderr, which libFuzzer reports as a
// crash and keeps the input of.
#ifndef VELMORA2_TESTS_FUZZ_FUZZ_CHECKS_H
#define VELMORA2_TESTS_FUZZ_FUZZ_CHECKS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora2 {
namespace fuzz {

// Aborts with `what` when `condition` does not hold.
void Require(bool condition, const char* what);

// A code of include/velmora2.h that a call may report.
bool IsDocumentedStatus(int status);

// True for an image of `size` bytes that is the RIFF/WAVE image the library
// writes: 44-byte header, 8000 Hz 16-bit mono PCM, sizes that agree.
bool IsConsistentImage(const unsigned char* wav, int size);

// Synthesizes twice and requires: a documented status or a consistent
// image, the same status or the same bytes both times, and `text` and
// `voice` (when not null, `voiceSize` bytes) unchanged. Returns the status
// (0 for an image).
int SynthesizeAndCheck(const char* text, int speed, const std::uint8_t* voice, std::size_t voiceSize);

// The Shift-JIS form of a UTF-8 text (iconv's CP932); aborts when it has
// none.
std::string Sjis(const char* utf8);

// A signed 16-bit little-endian speed, so that negative and out-of-range
// speeds are reached too.
int SpeedFrom(const std::uint8_t* bytes);

// Sets the header's total size to the image's length and the balance word
// so that the image's 16-bit words sum to 0, so that mutations get past
// the integrity test. Images shorter than the header are left alone.
void FixUpVoice(std::vector<std::uint8_t>& image);

// How many bytes of `image` the image declares it holds, that is how much a
// caller must pass: the total size when it is 2 or more, otherwise the
// chain of chunks as far as the loader walks it; 0 when the image declares
// more than `image` holds, so that no call is made with it.
std::size_t DeclaredVoiceSize(const std::vector<std::uint8_t>& image);

// A copy of the first `size` bytes of an image at the very end of a heap
// block of exactly that size, so that AddressSanitizer reports any read
// behind it.
class VoiceBlock {
 public:
  VoiceBlock(const std::vector<std::uint8_t>& image, std::size_t size);
  ~VoiceBlock();
  VoiceBlock(const VoiceBlock&) = delete;
  VoiceBlock& operator=(const VoiceBlock&) = delete;
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace fuzz
}  // namespace velmora2

#endif

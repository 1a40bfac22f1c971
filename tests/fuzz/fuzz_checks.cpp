/*
 * Runs the speech engine for the fuzz targets and stops the program as soon as a result breaks a
 * rule. Each synthesis is made twice and must give a documented status or a consistent wave image,
 * the same both times, with the caller's inputs unchanged. The rest prepares inputs: text in
 * Shift-JIS, a speed from raw bytes, and voice images whose size and checksum fields are put right
 * so that changed bytes get past those checks. A voice is then measured as the loader would follow
 * it and copied into a block of just that size.
 */
#include "tests/fuzz/fuzz_checks.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "voice/little_endian.h"
#include "voice/voice_format.h"
#include "velmora2.h"

namespace velmora2 {
namespace fuzz {
namespace {

namespace vf = voice_format;

// 12 bytes of RIFF head, 24 of the fmt chunk and 8 of the data chunk's head.
constexpr int kWaveHeaderBytes = 44;
// The largest size that the 16-bit total size field can hold.
constexpr std::size_t kMaxTotalSize = 0xFFFF;

std::uint32_t U32(const unsigned char* p) { return ReadU32(p); }

// Writes the low byte first and drops what is above 16 bits, so 0x10000 is stored as 0; FixUpVoice
// relies on that.
void PutU16(std::uint8_t* p, unsigned value) {
  p[0] = static_cast<std::uint8_t>(value);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}

// On failure the image stays empty, so two outcomes can be compared field by field whether or not
// the call worked.
struct Outcome {
  int status = 0;
  std::vector<std::uint8_t> image;
};

// When no wave comes back, the engine's size output holds the status instead of a length.
Outcome Synthesize(const char* text, int speed, const std::uint8_t* voice) {
  Outcome outcome;
  int size = -1;
  unsigned char* wav = Velmora2_Synthe(text, speed, &size, voice);
  if (wav == nullptr) {
    Require(IsDocumentedStatus(size), "a failed call reported an undocumented status");
    outcome.status = size;
    return outcome;
  }
  // This must come before the copy: it makes sure that size is at least 44, so wav + size is a
  // proper end.
  Require(IsConsistentImage(wav, size), "the image is not a consistent RIFF/WAVE image");
  outcome.image.assign(wav, wav + size);
  Velmora2_FreeWave(wav);
  return outcome;
}

}  // namespace

// Aborting makes a failed check a crash, which is what a fuzzer records along with its input.
void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

bool IsDocumentedStatus(int status) {
  switch (status) {
    case VELMORA2_BAD_NUMBER:
    case VELMORA2_OUT_OF_MEMORY:
    case VELMORA2_UNKNOWN_CHARACTER:
    case VELMORA2_BAD_TAG:
    case VELMORA2_UNCLOSED_TAG:
    case VELMORA2_NOT_A_DIGIT:
    case VELMORA2_EMPTY_TEXT:
    case VELMORA2_TEXT_TOO_LONG:
    case VELMORA2_GROUP_TOO_LONG:
    case VELMORA2_NO_ROOM_TO_JOIN:
    case VELMORA2_NO_WORK_AREA:
      return true;
    default:
      // The voice statuses are tested as a range, so this depends on VELMORA2_VOICE_DAMAGED being
      // the lowest and VELMORA2_VOICE_BAD_TABLES the highest of them.
      return status >= VELMORA2_VOICE_DAMAGED && status <= VELMORA2_VOICE_BAD_TABLES;
  }
}

// The size is tested first because the fields reach up to byte 43. For a size of 1044 the data
// field must be 1000 and the RIFF field 1036. The format must be 16-bit mono PCM at 8000 Hz, hence
// 16000 bytes a second.
bool IsConsistentImage(const unsigned char* wav, int size) {
  if (size < kWaveHeaderBytes || size % 2 != 0) return false;
  const std::uint32_t dataSize = static_cast<std::uint32_t>(size - kWaveHeaderBytes);
  return std::memcmp(wav, "RIFF", 4) == 0 && U32(wav + 4) == dataSize + 36 &&
         std::memcmp(wav + 8, "WAVEfmt ", 8) == 0 && U32(wav + 16) == 16 &&
         ReadU16(wav + 20) == 1 && ReadU16(wav + 22) == 1 && U32(wav + 24) == 8000 &&
         U32(wav + 28) == 16000 && ReadU16(wav + 32) == 2 && ReadU16(wav + 34) == 16 &&
         std::memcmp(wav + 36, "data", 4) == 0 && U32(wav + 40) == dataSize;
}

// The copies are taken before the first call, so a write into the text or voice shows up.
// voiceSize must not exceed the bytes behind voice.
int SynthesizeAndCheck(const char* text, int speed, const std::uint8_t* voice, std::size_t voiceSize) {
  const std::string textBefore = text;
  const std::vector<std::uint8_t> voiceBefore =
      voice != nullptr ? std::vector<std::uint8_t>(voice, voice + voiceSize) : std::vector<std::uint8_t>();
  const Outcome first = Synthesize(text, speed, voice);
  Require(textBefore == text, "the call wrote into the caller's text");
  Require(voice == nullptr || std::memcmp(voiceBefore.data(), voice, voiceSize) == 0,
          "the call wrote into the caller's voice image");
  const Outcome second = Synthesize(text, speed, voice);
  Require(first.status == second.status, "a second call reported another status");
  Require(first.image == second.image, "a second call gave other bytes");
  return first.status;
}

std::string Sjis(const char* utf8) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  Require(converter != reinterpret_cast<iconv_t>(-1), "iconv cannot convert to CP932");
  std::string in = utf8;
  // iconv moves the pointers and lowers the counts, so what is left of out tells the length: あ is
  // 3 bytes in, has 16 bytes of room, leaves 14 and is cut to 2.
  std::string out(4 * in.size() + 4, '\0');
  char* inPointer = &in[0];
  char* outPointer = &out[0];
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  Require(converted != static_cast<std::size_t>(-1) && inLeft == 0, "a text has no Shift-JIS form");
  out.resize(out.size() - outLeft);
  return out;
}

// Needs two readable bytes and gives -32768 to 32767, so speeds outside the engine's range are
// tried too.
int SpeedFrom(const std::uint8_t* bytes) { return ReadS16(bytes); }

// An image too short for a header is left as it is.
void FixUpVoice(std::vector<std::uint8_t>& image) {
  if (image.size() < static_cast<std::size_t>(vf::kHeaderSize)) return;
  if (image.size() > kMaxTotalSize) image.resize(kMaxTotalSize);
  PutU16(image.data() + vf::kTotalSizeOffset, static_cast<unsigned>(image.size()));
  // The balance is cleared and the total size set before summing, since both lie in the summed
  // words.
  PutU16(image.data() + vf::kBalanceOffset, 0);
  std::uint32_t sum = 0;
  for (std::size_t word = 0; word < image.size() / 2; ++word) sum += ReadU16(image.data() + 2 * word);
  // Brings the 16-bit sum to 0: for a sum of 0x12345 the balance is 0x10000 - 0x2345 = 0xDCBB. An
  // odd last byte is not summed.
  PutU16(image.data() + vf::kBalanceOffset, 0x10000u - (sum & 0xFFFFu));
}

// Returns how many bytes the loader may need, or 0 when the image is shorter than what it
// declares.
std::size_t DeclaredVoiceSize(const std::vector<std::uint8_t>& image) {
  const std::size_t length = image.size();
  if (length < vf::kChunkHeadSize) return 0;
  const std::uint8_t* bytes = image.data();
  // A wrong header tag or a header shorter than 64 bytes is refused after
  // the first chunk head.
  const int headerSize = ReadS16(bytes + vf::kChunkSizeOffset);
  if (ReadU16(bytes + vf::kChunkTagOffset) != vf::kChunkTags[vf::kHeaderChunk] ||
      headerSize < vf::kHeaderSize) {
    return vf::kChunkHeadSize;
  }
  if (length < static_cast<std::size_t>(headerSize)) return 0;
  const std::size_t total = ReadU16(bytes + vf::kTotalSizeOffset);
  if (total >= 2) {
    // A total smaller than the header still means the whole header: 40 with a header of 64 gives
    // 64.
    const std::size_t declared = total < static_cast<std::size_t>(headerSize) ? headerSize : total;
    return declared <= length ? declared : 0;
  }
  // Without a total size the chunks declare the image, as far as the
  // loader follows them.
  std::size_t offset = static_cast<std::size_t>(headerSize);
  for (int position = vf::kProsodyChunk; position < vf::kChunkCount; ++position) {
    if (offset + vf::kChunkHeadSize > length) return 0;
    const int size = ReadS16(bytes + offset + vf::kChunkSizeOffset);
    if (ReadU16(bytes + offset + vf::kChunkTagOffset) != vf::kChunkTags[position] ||
        size < vf::kChunkHeadSize) {
      // The loader gives up at a wrong tag or size, so nothing past this chunk head is needed.
      return offset + vf::kChunkHeadSize;
    }
    // Checked before the step forward, so offset stays within the image.
    if (offset + static_cast<std::size_t>(size) > length) return 0;
    offset += static_cast<std::size_t>(size);
  }
  return offset;
}

// The block has no spare bytes, so a memory checker can catch a read past the declared size. size
// must be above 0, as malloc(0) may return null, and at most image.size().
VoiceBlock::VoiceBlock(const std::vector<std::uint8_t>& image, std::size_t size)
    : data_(static_cast<std::uint8_t*>(std::malloc(size))), size_(size) {
  Require(data_ != nullptr, "no memory for the voice image");
  std::memcpy(data_, image.data(), size);
}

VoiceBlock::~VoiceBlock() { std::free(data_); }

}  // namespace fuzz
}  // namespace velmora2

// Fuzz target: the JSON reader of velmora2-voice, and packing what it read.
//
// Input: one byte choosing a chunk (its value modulo 8), then a JSON
// document. Every document must either be refused with a message that
// names its line and column, or be read into a value that the writer
// writes back to a text that reads to the same value again. For chunks 0
// to 6 the document then stands in for that chunk's file in the text form
// of the built-in voice, and the whole is packed: an image that packs must
// load, so a call with it never reports a voice status.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "voice/voice_format.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/fuzz/spoken_texts.h"
#include "tools/velmora2-voice/json.h"
#include "tools/velmora2-voice/pack.h"
#include "tools/velmora2-voice/voice_text.h"
#include "velmora2.h"

namespace {

namespace fuzz = velmora2::fuzz;
namespace json = velmora2::tools::json;
using velmora2::tools::VoiceText;

const VoiceText& BuiltinText() {
  static const VoiceText text = [] {
    VoiceText read;
    std::string error;
    fuzz::Require(velmora2::tools::ReadVoiceText(VELMORA2_SOURCE_DIR "/voices/default", read, error),
                  "the text form of the built-in voice cannot be read");
    return read;
  }();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int chunk = data[0] % 8;
  const std::string document(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string before = document;

  json::Value value;
  std::string error;
  const bool read = json::Parse(document, value, error);
  fuzz::Require(document == before, "the reader changed its input");
  if (!read) {
    fuzz::Require(error.compare(0, 5, "line ") == 0 && error.find(", column ") != std::string::npos,
                  "a refusal does not name its line and column");
    return 0;
  }
  const std::string written = json::Write(value);
  json::Value again;
  fuzz::Require(json::Parse(written, again, error), "the writer's text cannot be read back");
  fuzz::Require(json::Write(again) == written, "the writer's text reads back to another value");

  if (chunk >= velmora2::voice_format::kChunkCount) return 0;
  VoiceText text = BuiltinText();
  text.documents[chunk] = value;
  std::vector<std::uint8_t> image;
  if (!velmora2::tools::PackVoice(text, image, error)) {
    fuzz::Require(!error.empty(), "packing failed without a message");
    return 0;
  }
  const fuzz::VoiceBlock voice(image, image.size());
  const fuzz::SpokenText& spoken = fuzz::SpokenTextAt(0);
  const int status = fuzz::SynthesizeAndCheck(spoken.text.c_str(), spoken.speed, voice.data(), voice.size());
  fuzz::Require(status < VELMORA2_VOICE_DAMAGED, "an image that packed is refused by the library");
  return 0;
}

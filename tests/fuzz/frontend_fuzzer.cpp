// Fuzz target: the text front end's C API on arbitrary bytes, and the engine
// on every line it writes.
//
// Input: the text's bytes. Checked: the front end refuses the text as bad
// UTF-8 exactly when the validator below finds it so, and at the same byte;
// it fails in no other way; the engine accepts every line it writes, with the
// built-in voice; a second analysis of the same bytes writes the same lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_checks.h"
#include "velmora2_frontend.h"

namespace {

// The offset of the first byte that makes `data` invalid UTF-8 (RFC 3629:
// no overlong forms, no surrogates, nothing above U+10FFFF), or `size` when
// it is valid. Written apart from the front end's decoder, so that the two
// check each other.
std::size_t FirstInvalidByte(const std::uint8_t* data, std::size_t size) {
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t lead = data[i];
    std::size_t length = 0;
    std::uint8_t low = 0x80;   // the range of the second byte
    std::uint8_t high = 0xBF;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;    // overlong below U+0800
      if (lead == 0xED) high = 0x9F;   // surrogates U+D800..DFFF
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;    // overlong below U+10000
      if (lead == 0xF4) high = 0x8F;   // above U+10FFFF
    } else {
      return i;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= size) return i;
      const std::uint8_t byte = data[i + k];
      if (k == 1 ? (byte < low || byte > high) : (byte < 0x80 || byte > 0xBF)) return i;
    }
    i += length;
  }
  return size;
}

Velmora2Frontend* OpenOnce() {
  static Velmora2Frontend* const frontend = [] {
    Velmora2Frontend* opened = nullptr;
    velmora2::fuzz::Require(Velmora2Frontend_Open(nullptr, &opened) == VELMORA2_FRONTEND_OK,
                            "the front end opens its default dictionary");
    return opened;
  }();
  return frontend;
}

// The lines of one analysis in Shift-JIS, or the status and offset.
struct Outcome {
  int status = VELMORA2_FRONTEND_OK;
  std::size_t offset = 0;
  std::vector<std::string> lines;
};

Outcome Analyze(const std::uint8_t* data, std::size_t size) {
  Outcome outcome;
  Velmora2Analysis* analysis = nullptr;
  outcome.status = Velmora2Frontend_Analyze(OpenOnce(), reinterpret_cast<const char*>(data), size,
                                            &analysis, &outcome.offset);
  if (outcome.status != VELMORA2_FRONTEND_OK) return outcome;
  const std::size_t count = Velmora2Analysis_LineCount(analysis);
  for (std::size_t i = 0; i < count; ++i) {
    const char* line = Velmora2Analysis_LineShiftJis(analysis, i);
    velmora2::fuzz::Require(line != nullptr, "every line index below the count has a line");
    outcome.lines.emplace_back(line);
  }
  Velmora2Analysis_Free(analysis);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fuzz = velmora2::fuzz;
  const std::size_t invalid = FirstInvalidByte(data, size);
  const Outcome first = Analyze(data, size);
  if (invalid < size) {
    fuzz::Require(first.status == VELMORA2_FRONTEND_BAD_UTF8, "invalid UTF-8 is refused as such");
    fuzz::Require(first.offset == invalid, "the refusal names the first invalid byte");
    return 0;
  }
  fuzz::Require(first.status == VELMORA2_FRONTEND_OK, "valid UTF-8 is analysed");
  for (const std::string& line : first.lines) {
    fuzz::Require(fuzz::SynthesizeAndCheck(line.c_str(), 100, nullptr, 0) == 0,
                  "the engine accepts every line the front end writes");
  }
  const Outcome second = Analyze(data, size);
  fuzz::Require(second.status == first.status && second.lines == first.lines,
                "a second analysis writes the same lines");
  return 0;
}

// A summary of a loaded voice image, for `velmora2-voice info`.
#include "tools/velmora2-voice/voice_info.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "voice/little_endian.h"
#include "voice/voice_format.h"

namespace velmora2 {
namespace tools {

namespace vf = voice_format;

namespace {

// Builds a text summary of a loaded voice, one item per line. DescribeVoice goes from the image
// and its header through the chunk sizes, prosody and units to the remaining counts, and every
// line is appended to one string through AddLine. Values are read straight from the image at fixed
// offsets or through VoiceData, without further checks, so the voice must have loaded.
void AddLine(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void AddLine(std::string& out, const char* format, ...) {
  // vsnprintf cuts a longer line to 511 characters and its NUL, which also limits the joined lists
  // passed in below.
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  out += line;
  out += '\n';
}

std::string HeaderText(const std::uint8_t* text) {
  std::string s;
  for (int i = 0; i < vf::kHeaderTextSize && text[i] != 0; ++i) {
    const char c = static_cast<char>(text[i]);
    // Bytes from 0x80 up fail this test whether char is signed or not, so they also become '?'.
    s += (c >= 0x20 && c <= 0x7E) ? c : '?';
  }
  return s;
}

void DescribeUnits(const VoiceData& voice, std::string& out) {
  const int steady = voice.SteadyCount();
  const int units = steady + voice.TransitionCount();
  AddLine(out, "units: S = %d steady, T = %d transition; %d breakpoints, %d selector bytes", steady,
          voice.TransitionCount(), voice.BreakpointCount(), voice.SelectorTableSize());
  int minDuration = 65535, maxDuration = 0, minRows = 255, maxRows = 0, withBurst = 0;
  // Runs at least once, because the loader refuses a dictionary without transition units.
  for (int i = 0; i < units; ++i) {
    const vf::UnitFields unit = vf::ReadUnitFields(voice.UnitTable() + i * vf::kUnitEntrySize);
    minDuration = std::min(minDuration, unit.duration);
    maxDuration = std::max(maxDuration, unit.duration);
    minRows = std::min(minRows, unit.RowCount());
    maxRows = std::max(maxRows, unit.RowCount());
    withBurst += unit.hasBurst ? 1 : 0;
  }
  AddLine(out, "unit durations: %d to %d samples; rows per unit: %d to %d; units with a burst: %d",
          minDuration, maxDuration, minRows, maxRows, withBurst);
  const std::uint8_t* first = voice.UnitTable();
  // Entry S is the first transition unit, right after the S steady ones; with S = 0 it is the same
  // entry as `first`.
  const std::uint8_t* fallback = voice.UnitTable() + steady * vf::kUnitEntrySize;
  AddLine(out, "entry 0 key: (%d, %d); entry S key: (%d, %d)", first[0], first[1], fallback[0], fallback[1]);
}

}  // namespace

std::string DescribeVoice(const LoadedVoice& loaded) {
  const VoiceData& voice = loaded.Voice();
  const std::uint8_t* image = loaded.Image();
  std::string out;
  // The two sizes are printed side by side because a field of 0 or 1 does not state the image's
  // length.
  AddLine(out, "image: %lu bytes; total size field %u", static_cast<unsigned long>(loaded.ImageSize()), ReadU16(image + vf::kTotalSizeOffset));
  AddLine(out, "header text: \"%s\"", HeaderText(voice.HeaderText()).c_str());
  // Indexed by chunk position, so the names must stay in the order of the chunks.
  static const char* const kChunkNames[vf::kChunkCount] = {"header", "prosody", "units", "spectra",
                                                           "pulse", "noise", "bursts"};
  std::string sizes;
  for (int position = 0; position < vf::kChunkCount; ++position) {
    sizes += std::string(position == 0 ? "" : ", ") + kChunkNames[position] + " " +
             std::to_string(loaded.ChunkSize(position));
  }
  AddLine(out, "chunk sizes: %s", sizes.c_str());

  const std::uint8_t* block = voice.ProsodyBlock();
  // The casts keep the sign of the byte values: 0xF6 prints as -10, not 246.
  AddLine(out, "prosody: gain %d, scaled base %d Hz, base %d Hz, declination %d/1024, question rise %d Hz",
          static_cast<std::int8_t>(block[vf::kGainOffset]), static_cast<std::int8_t>(block[vf::kScaledBaseOffset]),
          ReadS16(block + vf::kBaseOffset), ReadS16(block + vf::kDeclinationOffset),
          ReadS16(block + vf::kQuestionRiseOffset));
  std::string levels;
  for (int i = 0; i < vf::kStartLevelCount; ++i) {
    const int type = vf::kFirstStartLevelType + i;
    // The offset is scaled by the type number and not by `i`, as in the unpacker.
    levels += (i == 0 ? "" : ", ") + std::to_string(type) + ": " +
              std::to_string(ReadS16(block + vf::kStartLevelBase + 2 * type));
  }
  AddLine(out, "start levels by previous ending type: %s", levels.c_str());

  DescribeUnits(voice, out);
  AddLine(out, "spectral sets: %d", voice.SetCount());
  // Printed unscaled: a ratio of 1.25 shows as 160.
  AddLine(out, "pulse ratio: %d (Q7, 128 = 1.0)", voice.PulseRatio());
  AddLine(out, "bursts: %d", voice.BurstCount());
  return out;
}

}  // namespace tools
}  // namespace velmora2

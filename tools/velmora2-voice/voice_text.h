// The text form of a voice image: one JSON document per chunk, as
// voices/README.md describes, and its files in a directory.
#ifndef VELMORA2_TOOLS_VOICE_VOICE_TEXT_H
#define VELMORA2_TOOLS_VOICE_VOICE_TEXT_H

#include <string>

#include "voice/voice_format.h"
#include "tools/velmora2-voice/json.h"

namespace velmora2 {
namespace tools {

struct VoiceText {
  // File names, in chunk order: header.json, prosody.json, units.json,
  // sets.json, pulse.json, noise.json, bursts.json.
  static const char* const kFileNames[voice_format::kChunkCount];

  // The document of each chunk, by chunk position.
  json::Value documents[voice_format::kChunkCount];
};

// Reads the seven files from `directory`. False with a message naming the
// file on a missing file, one that is not a regular file or is larger than
// 16 MiB, or a JSON syntax error.
bool ReadVoiceText(const std::string& directory, VoiceText& text, std::string& error);

// Writes the seven files into `directory`, creating it when needed; each
// file is written whole or not at all, and a symbolic link in its place is
// replaced, not written through (tools/common/output_file.h).
bool WriteVoiceText(const std::string& directory, const VoiceText& text, std::string& error);

}  // namespace tools
}  // namespace velmora2

#endif

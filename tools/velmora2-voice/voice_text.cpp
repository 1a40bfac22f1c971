/*
 * Moves the seven documents of a voice between memory and a directory, pairing file name and
 * document by chunk position. Both directions stop at the first failure, so documents already read
 * or files already written stay in place.
 */
#include "tools/velmora2-voice/voice_text.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace velmora2 {
namespace tools {

const char* const VoiceText::kFileNames[voice_format::kChunkCount] = {
    "header.json", "prosody.json", "units.json", "sets.json",
    "pulse.json", "noise.json", "bursts.json",
};

bool ReadVoiceText(const std::string& directory, VoiceText& text, std::string& error) {
  for (int position = 0; position < voice_format::kChunkCount; ++position) {
    const std::filesystem::path path = std::filesystem::u8path(directory) / VoiceText::kFileNames[position];
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      error = "cannot read " + path.u8string();
      return false;
    }
    std::ostringstream contents;
    // An empty file sets the fail bit on `contents`, but str() still yields empty text, so the
    // parser decides what happens.
    contents << file.rdbuf();
    std::string syntaxError;
    if (!json::Parse(contents.str(), text.documents[position], syntaxError)) {
      error = path.u8string() + ": " + syntaxError;
      return false;
    }
  }
  return true;
}

bool WriteVoiceText(const std::string& directory, const VoiceText& text, std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(std::filesystem::u8path(directory), code);
  if (code) {
    error = "cannot create " + directory + ": " + code.message();
    return false;
  }
  for (int position = 0; position < voice_format::kChunkCount; ++position) {
    const std::filesystem::path path = std::filesystem::u8path(directory) / VoiceText::kFileNames[position];
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << json::Write(text.documents[position]);
    // Closing flushes the buffer, so a late write failure shows in the test below instead of being
    // lost in the destructor. The same test catches a failed open.
    file.close();
    if (!file) {
      error = "cannot write " + path.u8string();
      return false;
    }
  }
  return true;
}

}  // namespace tools
}  // namespace velmora2

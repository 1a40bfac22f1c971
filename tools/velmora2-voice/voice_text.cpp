// The text form of a voice image: its JSON documents and their files.
#include "tools/velmora2-voice/voice_text.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "tools/common/output_file.h"
#include "tools/common/regular_file.h"

namespace velmora2 {
namespace tools {

namespace {

// The largest JSON text of one chunk read: a chunk holds at most 32767
// bytes, which no way of writing them as JSON takes 16 MiB for.
constexpr std::size_t kLargestDocument = std::size_t{16} << 20;

}  // namespace

const char* const VoiceText::kFileNames[voice_format::kChunkCount] = {
    "header.json", "prosody.json", "units.json", "sets.json",
    "pulse.json", "noise.json", "bursts.json",
};

bool ReadVoiceText(const std::string& directory, VoiceText& text, std::string& error) {
  for (int position = 0; position < voice_format::kChunkCount; ++position) {
    const std::string path = (std::filesystem::u8path(directory) / VoiceText::kFileNames[position]).u8string();
    std::vector<std::uint8_t> bytes;
    if (!ReadRegularFile(path, kLargestDocument, "a chunk's JSON text", bytes, error)) return false;
    if (bytes.size() > kLargestDocument) {
      error = "cannot read " + path + ": it is larger than a chunk's JSON text may be (at most " +
              std::to_string(kLargestDocument) + " bytes)";
      return false;
    }
    std::string syntaxError;
    if (!json::Parse(std::string(bytes.begin(), bytes.end()), text.documents[position], syntaxError)) {
      error = path + ": " + syntaxError;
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
    const std::string path = (std::filesystem::u8path(directory) / VoiceText::kFileNames[position]).u8string();
    const std::string document = json::Write(text.documents[position]);
    if (!WriteFileWhole(path, reinterpret_cast<const std::uint8_t*>(document.data()), document.size(), error)) {
      return false;
    }
  }
  return true;
}

}  // namespace tools
}  // namespace velmora2

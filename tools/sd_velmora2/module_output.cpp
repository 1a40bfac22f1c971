// Replies, events and audio on the module's standard output.
#include "tools/sd_velmora2/module_output.h"

#include <cstring>

namespace velmora2 {
namespace sd_module {
namespace {

// Writes protocol messages to one stream that several threads may share. Lines and Audio each hold
// the mutex from their first byte to the flush in Finish, so messages do not mix, and Mark goes
// through Lines. Audio escapes its samples before it takes the lock, which keeps the other
// writers' wait short.
constexpr unsigned char kEscape = 0x7D;
constexpr unsigned char kInvert = 1 << 5;

bool BigEndian() {
  const std::uint16_t one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 0;
}

}  // namespace

// Called with mutex_ held. ferror also catches a write that failed before the flush.
bool ModuleOutput::Finish() { return std::fflush(stream_) == 0 && !std::ferror(stream_); }

bool ModuleOutput::Lines(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::fputs(text.c_str(), stream_);
  std::fputc('\n', stream_);
  return Finish();
}

bool ModuleOutput::Mark(const std::string& name) { return Lines("700-" + name + "\n700 INDEX MARK"); }

std::string ModuleOutput::Escape(const unsigned char* bytes, std::size_t size) {
  std::string escaped;
  escaped.reserve(size + size / 64);
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char byte = bytes[i];
    // 0x0A becomes 0x7D 0x2A, and 0x7D becomes 0x7D 0x5D.
    if (byte == '\n' || byte == kEscape) {
      escaped.push_back(static_cast<char>(kEscape));
      escaped.push_back(static_cast<char>(byte ^ kInvert));
    } else {
      escaped.push_back(static_cast<char>(byte));
    }
  }
  return escaped;
}

bool ModuleOutput::Audio(const std::int16_t* samples, std::size_t count, int sampleRate) {
  const std::string data = Escape(reinterpret_cast<const unsigned char*>(samples), count * sizeof(std::int16_t));
  std::lock_guard<std::mutex> lock(mutex_);
  // num_samples counts the samples before escaping, so the data can take more than two bytes for
  // each.
  std::fprintf(stream_,
               "705-bits=16\n705-num_channels=1\n705-sample_rate=%d\n705-num_samples=%zu\n705-big_endian=%d\n"
               "705-AUDIO",
               sampleRate, count, BigEndian() ? 1 : 0);
  // Written on its own because a zero byte would end fprintf's format string.
  std::fputc('\0', stream_);
  std::fwrite(data.data(), 1, data.size(), stream_);
  std::fputs("\n705 AUDIO\n", stream_);
  return Finish();
}

}  // namespace sd_module
}  // namespace velmora2

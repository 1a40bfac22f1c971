// The voices a server offers: the built-in one and every NAME.voice of its
// voice folder, read once at start-up. A request names a voice; it never
// reaches the file system.
#ifndef VELMORA2_TOOLS_SERVER_VOICE_LIBRARY_H_
#define VELMORA2_TOOLS_SERVER_VOICE_LIBRARY_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmora2 {
namespace server {

class VoiceLibrary {
 public:
  // Reads the folder's voices; an image the library refuses is left out with
  // a line in `warnings`. A missing folder leaves only the built-in voice.
  void Load(const std::string& folder, std::vector<std::string>& warnings);

  enum class Lookup { kFound, kNotAName, kUnknown };
  // The image for `name` ("default" or empty: nullptr, the built-in voice).
  Lookup Find(const std::string& name, const unsigned char*& image) const;

  // "default" first, then the folder's voices in name order.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::vector<std::uint8_t>> images_;
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_VOICE_LIBRARY_H_

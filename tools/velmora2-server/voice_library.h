// The voices a server offers: the built-in one and every NAME.voice of its
// voice folders, read once at start-up. A request names a voice; it never
// reaches the file system.
#ifndef VELMORA2_TOOLS_SERVER_VOICE_LIBRARY_H_
#define VELMORA2_TOOLS_SERVER_VOICE_LIBRARY_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmora2 {
namespace server {

class VoiceLibrary {
 public:
  // Reads the voices of `folders` (an earlier folder's name hides a later
  // one's); an image the library refuses is left out with a line in
  // `warnings`.
  void Load(const std::vector<std::string>& folders, std::vector<std::string>& warnings);

  enum class Lookup { kFound, kPath, kUnknown };
  // The image for `name` ("default" or empty: nullptr, the built-in voice)
  // and the bytes readable there (0 for the built-in voice). kPath for
  // anything that would be a file path elsewhere (velmora2-say's -v): the
  // service takes names only.
  Lookup Find(const std::string& name, const unsigned char*& image, std::size_t& size) const;

  // "default" first, then the folders' voices in name order.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::vector<std::uint8_t>> images_;
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_VOICE_LIBRARY_H_

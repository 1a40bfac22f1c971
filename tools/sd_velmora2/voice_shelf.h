// The voices the module offers: the built-in one as "default", and every
// voice that velmora2-say finds by name (velmora2-say --list-voices) in
// the module's voice folders. Voice files are read once and kept.
#ifndef VELMORA2_SD_VELMORA2_VOICE_SHELF_H_
#define VELMORA2_SD_VELMORA2_VOICE_SHELF_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmora2 {
namespace sd_module {

class VoiceShelf {
 public:
  explicit VoiceShelf(std::vector<std::string> folders) : folders_(std::move(folders)) {}

  // "default" first, then the named voices in the order of their names.
  std::vector<std::string> Names() const;

  // The image of voice `name` for the library's options, or null for the
  // built-in voice. A name that cannot be used gives the built-in voice and
  // a message in `error`.
  const std::vector<std::uint8_t>* Find(const std::string& name, std::string& error);

 private:
  std::vector<std::string> folders_;
  std::map<std::string, std::vector<std::uint8_t>> loaded_;
};

// The folders of the named voices: the one in the environment variable
// VELMORA2_VOICES when set, then `configured` (velmora2.conf's
// Velmora2VoiceFolder) or, when that is empty, the installed voices, which
// lie at `installed` relative to the module's own folder; in a build tree,
// where there are none, `built`. Only existing folders are kept.
std::vector<std::string> ModuleVoiceFolders(const std::string& configured, const std::string& installed,
                                            const std::string& built);

}  // namespace sd_module
}  // namespace velmora2

#endif  // VELMORA2_SD_VELMORA2_VOICE_SHELF_H_

// Reading a user dictionary file (-u) for the text front end.
#include "tools/common/user_dictionary_file.h"

#include "tools/common/regular_file.h"

namespace velmora2 {
namespace tools {

bool ReadUserDictionaryFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  if (!ReadRegularFile(path, kLargestUserDictionary, "a user dictionary", bytes, error)) return false;
  if (bytes.size() > kLargestUserDictionary) {
    error = "cannot read " + path + ": it is larger than a user dictionary may be (at most " +
            std::to_string(kLargestUserDictionary) + " bytes)";
    return false;
  }
  return true;
}

}  // namespace tools
}  // namespace velmora2

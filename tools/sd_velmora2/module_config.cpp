// Reading velmora2.conf.
#include "tools/sd_velmora2/module_config.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace velmora2 {
namespace sd_module {
namespace {

// Turns configuration text into a ModuleConfig, starting from the defaults and overwriting a field
// for each option it accepts. ReadModuleConfig loads the file whole for ParseModuleConfig, which
// trims each line, splits it at the first blank and has ReadValue take the value. A line it cannot
// use adds a message to the problems and changes no field; a repeated option keeps its last good
// value.
std::string Trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return std::string();
  const auto end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// The value after the option's name: the text between double quotes, or
// the first word.
bool ReadValue(const std::string& rest, std::string& value) {
  // Only the quoted form can hold blanks or be empty. Text after the closing quote is ignored.
  if (!rest.empty() && rest[0] == '"') {
    const auto close = rest.find('"', 1);
    if (close == std::string::npos) return false;
    value = rest.substr(1, close - 1);
    return true;
  }
  value = rest.substr(0, rest.find_first_of(" \t"));
  return !value.empty();
}

}  // namespace

ModuleConfig ParseModuleConfig(const std::string& text, std::vector<std::string>& problems) {
  ModuleConfig config;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const auto gap = line.find_first_of(" \t");
    const std::string name = line.substr(0, gap);
    std::string value;
    const std::string where = "line " + std::to_string(number) + ": ";
    // The gap is tested first because substr throws for npos.
    if (gap == std::string::npos || !ReadValue(Trim(line.substr(gap)), value)) {
      problems.push_back(where + name + " has no value");
      continue;
    }
    if (name == "Velmora2VoiceFolder") {
      config.voiceFolder = value;
    } else if (name == "Velmora2DefaultVoice") {
      config.defaultVoice = value;
    } else if (name == "Velmora2Dictionary") {
      config.dictionary = value;
    } else if (name == "Velmora2SampleRate") {
      char* end = nullptr;
      // strtol sets errno on overflow but does not clear it, so an older error would be taken for
      // this one.
      errno = 0;
      const long rate = std::strtol(value.c_str(), &end, 10);
      // "8000Hz" fails at the "H", and an empty value passes the end test but gives 0, which is
      // refused. The upper limit keeps the cast to int in range.
      if (errno != 0 || *end != '\0' || rate <= 0 || rate > 1000000) {
        problems.push_back(where + "Velmora2SampleRate \"" + value + "\" is not a sample rate");
      } else {
        // Whether the library offers this rate is its own question, asked
        // when the module starts.
        config.sampleRate = static_cast<int>(rate);
      }
    } else {
      problems.push_back(where + "unknown option " + name);
    }
  }
  return config;
}

ModuleConfig ReadModuleConfig(const std::string& path, std::vector<std::string>& problems) {
  // Binary mode can leave a "\r" at the line ends, which Trim removes.
  std::ifstream file(path, std::ios::binary);
  if (!file) return ModuleConfig();
  std::ostringstream text;
  text << file.rdbuf();
  return ParseModuleConfig(text.str(), problems);
}

}  // namespace sd_module
}  // namespace velmora2

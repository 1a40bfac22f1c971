// The file names of a batch.
#include "tools/velmora2-say/output_names.h"

namespace velmora2 {
namespace tools {

namespace {

// Builds the file names of a batch from one output pattern. SetPattern splits the pattern at its
// number field into the text before and after it, and keeps the width, the padding and the folder.
// ForLine and ForId only read that state, so both rely on a pattern accepted earlier. ForLine puts
// the number between the two halves, while ForId ignores them and joins folder, ID and extension.
constexpr const char* kWavExtension = ".wav";

bool IsIdCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.';
}

}  // namespace

bool OutputNames::SetPattern(const std::string& pattern, std::string& error) {
  // Literal text is appended through this pointer: to before_ until the number field is met, to
  // after_ from then on.
  std::string* part = &before_;
  before_.clear();
  after_.clear();
  bool found = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      *part += pattern[i];
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      *part += '%';
      ++i;
      continue;
    }
    // For "%04d" zeros is true, width becomes 4 and j stops on the 'd'. "%0d" is refused because
    // its zero has no width, and "%12d" because one width digit is read and '2' is not 'd'.
    std::size_t j = i + 1;
    const bool zeros = j < pattern.size() && pattern[j] == '0';
    if (zeros) ++j;
    int width = 0;
    if (j < pattern.size() && pattern[j] >= '1' && pattern[j] <= '9') width = pattern[j++] - '0';
    if (found || j >= pattern.size() || pattern[j] != 'd' || (zeros && width == 0)) {
      error = "the batch output pattern \"" + pattern +
              "\" needs exactly one %d, %Nd or %0Nd (N from 1 to 9) for the line number, and %% for a %";
      return false;
    }
    found = true;
    zeros_ = zeros;
    width_ = width;
    part = &after_;
    i = j;
  }
  if (!found) {
    error = "the batch output pattern \"" + pattern + "\" has no %d for the line number (for example out/%04d.wav)";
    return false;
  }
  const std::size_t slash = pattern.find_last_of('/');
  folder_ = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
  return true;
}

std::string OutputNames::ForLine(long number) const {
  std::string digits = std::to_string(number);
  if (static_cast<int>(digits.size()) < width_) {
    digits.insert(0, static_cast<std::size_t>(width_) - digits.size(), zeros_ ? '0' : ' ');
  }
  return before_ + digits + after_;
}

bool OutputNames::ForId(const std::string& id, std::string& file, std::string& error) const {
  bool plain = !id.empty() && id[0] != '.';
  for (const char c : id) plain = plain && IsIdCharacter(c);
  if (!plain) {
    error = "the id \"" + id + "\" is not a plain file name (letters, digits, -, _ and ., not first)";
    return false;
  }
  file = folder_ + id + kWavExtension;
  return true;
}

}  // namespace tools
}  // namespace velmora2

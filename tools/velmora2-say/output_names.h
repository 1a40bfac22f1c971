// The file names of a batch: the -o pattern with the line number, or the
// line's own ID.
#ifndef VELMORA2_TOOLS_SAY_OUTPUT_NAMES_H_
#define VELMORA2_TOOLS_SAY_OUTPUT_NAMES_H_

#include <string>

namespace velmora2 {
namespace tools {

class OutputNames {
 public:
  // Reads `pattern`: text with exactly one "%d", "%Nd" or "%0Nd" (N from 1
  // to 9) where the line number goes; "%%" is a "%". False with `error`
  // for any other pattern.
  bool SetPattern(const std::string& pattern, std::string& error);

  // The file of line `number` (1-based).
  std::string ForLine(long number) const;

  // The file of a line "ID<TAB>TEXT": ID.wav in the pattern's folder. False
  // with `error` for an ID that is empty or holds anything but letters,
  // digits, '-', '_' and '.' (so that it names a file in that folder) or
  // starts with '.'.
  bool ForId(const std::string& id, std::string& file, std::string& error) const;

 private:
  std::string before_;
  std::string after_;
  int width_ = 0;
  bool zeros_ = false;
  std::string folder_;  // the pattern's folder with its final '/', or empty
};

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SAY_OUTPUT_NAMES_H_

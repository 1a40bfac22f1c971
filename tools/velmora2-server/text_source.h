// Ordinary Japanese text to notation: the front end's work, reached through
// this interface so that the service does not depend on how (or whether) the
// server was built with it.
#ifndef VELMORA2_TOOLS_SERVER_TEXT_SOURCE_H_
#define VELMORA2_TOOLS_SERVER_TEXT_SOURCE_H_

#include <string>
#include <vector>

namespace velmora2 {
namespace server {

struct Conversion {
  bool ok = false;
  std::string notation;               // UTF-8
  std::vector<std::string> warnings;  // things of the text left out or changed
  int status = 0;                     // the front end's code on failure
  std::string message;
  long position = -1;                 // byte offset of the fault in the text, when known
};

class TextSource {
 public:
  virtual ~TextSource() = default;
  virtual bool Available() const = 0;
  virtual Conversion Convert(const std::string& utf8) const = 0;
};

// The source of a server built without the front end: nothing converts.
class NoTextSource : public TextSource {
 public:
  bool Available() const override { return false; }
  Conversion Convert(const std::string&) const override {
    Conversion none;
    none.message = "this server was built without the front end; send \"phonetic\" or \"phrases\"";
    return none;
  }
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_TEXT_SOURCE_H_

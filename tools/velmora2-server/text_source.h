// Ordinary Japanese text to notation: the front end's work, reached through
// this interface so that the service does not depend on how (or whether) the
// server was built with it.
#ifndef VELMORA2_TOOLS_SERVER_TEXT_SOURCE_H_
#define VELMORA2_TOOLS_SERVER_TEXT_SOURCE_H_

#include <string>
#include <vector>

#include "tools/velmora2-server/phrases.h"

namespace velmora2 {
namespace server {

struct Conversion {
  bool ok = false;
  // The notation (UTF-8) as lines, each of which one call of the library
  // takes; a long text gives several.
  std::vector<std::string> lines;
  std::vector<Phrase> phrases;        // the accent phrases of all lines
  std::vector<std::string> warnings;  // things of the text left out or changed
  int status = 0;                     // the front end's code on failure
  std::string message;
  long position = -1;                 // byte offset of the fault in the text, when known
};

class TextSource {
 public:
  virtual ~TextSource() = default;
  virtual bool Available() const = 0;
  // Why Available() is false.
  virtual std::string Unavailable() const = 0;
  virtual Conversion Convert(const std::string& utf8) const = 0;
};

// The source of a server built without the front end: nothing converts.
class NoTextSource : public TextSource {
 public:
  bool Available() const override { return false; }
  std::string Unavailable() const override {
    return "this server was built without the text front end; send \"phonetic\" or \"phrases\"";
  }
  Conversion Convert(const std::string&) const override {
    Conversion none;
    none.message = Unavailable();
    return none;
  }
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_TEXT_SOURCE_H_

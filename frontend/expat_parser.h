// An expat parser for UTF-8 documents whose memory comes from operator new
// (nothrow), so that a failed allocation inside expat is seen like any
// other of the front end's.
#ifndef VELMORA2_FRONTEND_EXPAT_PARSER_H
#define VELMORA2_FRONTEND_EXPAT_PARSER_H

#include <expat.h>

namespace velmora2 {
namespace frontend {

class ExpatParser {
 public:
  // The parser reads the document as UTF-8 whatever its declaration says;
  // get() is null when memory ran out.
  ExpatParser();
  ~ExpatParser();
  ExpatParser(const ExpatParser&) = delete;
  ExpatParser& operator=(const ExpatParser&) = delete;

  XML_Parser get() const { return parser_; }

 private:
  XML_Parser parser_;
};

}  // namespace frontend
}  // namespace velmora2

#endif

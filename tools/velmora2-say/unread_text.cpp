// The note velmora2-say gives when a text goes on after a byte the library stops at.
#include "tools/velmora2-say/unread_text.h"

#include <cstdio>

namespace velmora2 {
namespace tools {

namespace {

// A character that ends the library's reading: one byte of 0x20 or below.
bool EndsReading(const std::string& shown) {
  return shown.size() == 1 && static_cast<unsigned char>(shown[0]) <= 0x20;
}

std::string NameOf(char c) {
  if (c == ' ') return "the space";
  if (c == '\t') return "the tab";
  if (c == '\n' || c == '\r') return "the line break";
  char code[8];
  std::snprintf(code, sizeof code, "%02X", static_cast<unsigned char>(c));
  return std::string("the control character 0x") + code;
}

}  // namespace

std::string UnreadTextNote(const ShiftJisText& text) {
  // Inside a tag ("<NUM VAL=1 COUNTER=ほん>") spaces part the attributes.
  std::size_t end = 0;
  bool inTag = false;
  for (; end < text.CharacterCount(); ++end) {
    const std::string& shown = text.shown[end];
    if (shown == "<") inTag = true;
    if (shown == ">") inTag = false;
    if (!inTag && EndsReading(shown)) break;
  }
  std::string rest;
  bool more = false;
  for (std::size_t i = end; i < text.CharacterCount(); ++i) {
    rest += text.shown[i];
    more = more || !EndsReading(text.shown[i]);
  }
  if (!more) return std::string();
  // The unread part as it starts after the run of spaces.
  std::size_t from = 0;
  while (from < rest.size() && static_cast<unsigned char>(rest[from]) <= 0x20) ++from;
  return "the library stops reading at " + NameOf(text.shown[end][0]) + " at character " + std::to_string(end + 1) +
         ": \"" + rest.substr(from) + "\" is not spoken (accent phrases are separated by \"/\" or \";\")";
}

}  // namespace tools
}  // namespace velmora2

// Reading typed fields out of the JSON documents of the text form, with
// messages that name the file, the line and the field.
//
// The first problem met is kept; every later read still returns (with a
// harmless value) so that a caller can check once at the end.
#ifndef VELMORA2_TOOLS_VOICE_JSON_FIELDS_H
#define VELMORA2_TOOLS_VOICE_JSON_FIELDS_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/velmora2-voice/json.h"

namespace velmora2 {
namespace tools {

// The first problem of a pack run.
class Problems {
 public:
  // Records "FILE:LINE: FIELD: what" unless a problem is already recorded.
  void Report(const std::string& file, int line, const std::string& field, const std::string& what);
  bool Ok() const { return message_.empty(); }
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// One JSON object being read. `field` is the object's own path in its file
// ("" for the document, "steady[3]" for a unit).
class ObjectFields {
 public:
  ObjectFields(const json::Value& object, std::string file, std::string field, Problems& problems);

  // The member `key`; reports a missing member and returns null.
  const json::Value* Member(const std::string& key);
  // The member `key`, or null when absent (no report).
  const json::Value* OptionalMember(const std::string& key);
  // True when the member `key` is present (it then counts as read).
  bool Has(const std::string& key) { return OptionalMember(key) != nullptr; }

  std::int64_t Integer(const std::string& key, std::int64_t low, std::int64_t high);
  bool Bool(const std::string& key);
  std::string String(const std::string& key);
  // A hexadecimal byte string.
  std::vector<std::uint8_t> Hex(const std::string& key);
  // An array of `count` integers in low..high (any length when count < 0).
  std::vector<std::int64_t> IntegerList(const std::string& key, int count, std::int64_t low, std::int64_t high);
  // An array; an empty one after reporting a member that is not an array.
  const std::vector<json::Value>& List(const std::string& key);
  // Reports the members that were never asked for.
  void Finish();

  // Line of member `key`, or of the object when it has no such member.
  int LineOf(const std::string& key) const;
  // Path of member `key` for messages.
  std::string FieldName(const std::string& key) const;
  const std::string& File() const { return file_; }
  Problems& problems() { return problems_; }

 private:
  const json::Value& object_;
  std::string file_;
  std::string field_;
  Problems& problems_;
  std::vector<std::string> read_;
};

// Reads `value` as an integer in low..high; reports and returns `low`
// otherwise.
std::int64_t ReadInteger(const json::Value& value, const std::string& file, const std::string& field,
                         std::int64_t low, std::int64_t high, Problems& problems);

// Reads `value` as an array of `count` integers in low..high (any length
// when count < 0).
std::vector<std::int64_t> ReadIntegerList(const json::Value& value, const std::string& file,
                                          const std::string& field, int count, std::int64_t low,
                                          std::int64_t high, Problems& problems);

// True when `value` is an object; reports otherwise.
bool ExpectObject(const json::Value& value, const std::string& file, const std::string& field,
                  Problems& problems);

}  // namespace tools
}  // namespace velmora2

#endif

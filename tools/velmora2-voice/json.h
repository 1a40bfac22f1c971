// A small JSON reader and writer for the voice text form.
//
// Numbers are integers only (the text form holds no others). Objects keep
// their keys in the order they were read or added, so that a file written
// from a value lists its keys in a fixed, readable order. Every value
// remembers the line it started on, for error messages.
#ifndef VELMORA2_TOOLS_VOICE_JSON_H
#define VELMORA2_TOOLS_VOICE_JSON_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmora2 {
namespace tools {
namespace json {

class Value {
 public:
  enum class Kind { kNull, kBool, kInteger, kString, kArray, kObject };

  Value() = default;
  static Value Bool(bool value);
  static Value Integer(std::int64_t value);
  static Value String(std::string value);
  static Value Array();
  static Value Object();

  Kind kind() const { return kind_; }
  bool IsScalar() const { return kind_ != Kind::kArray && kind_ != Kind::kObject; }
  bool AsBool() const { return boolean_; }
  std::int64_t AsInteger() const { return integer_; }
  const std::string& AsString() const { return string_; }
  // Items of an array.
  const std::vector<Value>& Items() const { return items_; }
  // Members of an object, in order.
  const std::vector<std::pair<std::string, Value>>& Members() const { return members_; }
  // The member named `key`, or null.
  const Value* Find(const std::string& key) const;
  Value* Find(const std::string& key);
  std::vector<Value>& Items() { return items_; }
  // Line (from 1) on which the value starts in the text it was read from;
  // 0 for a value built in code.
  int line() const { return line_; }

  // Appends to an array. The reference returned stays valid until the
  // next Push on this array.
  Value& Push(Value item);
  // Appends a member to an object (keys are not checked for duplicates).
  // The reference returned stays valid until the next Set on this object.
  Value& Set(std::string key, Value value);

 private:
  friend class Parser;

  Kind kind_ = Kind::kNull;
  bool boolean_ = false;
  std::int64_t integer_ = 0;
  std::string string_;
  std::vector<Value> items_;
  std::vector<std::pair<std::string, Value>> members_;
  int line_ = 0;
};

// Reads one JSON document. On failure returns false and sets `error` to a
// message beginning with "line N, column C: ".
bool Parse(const std::string& text, Value& value, std::string& error);

// Writes `value` as JSON text ending in a newline. A value that fits on the
// rest of its line, and an object of scalars and short scalar lists, is
// written on one line; a longer array of scalars is wrapped; other arrays
// and objects get one item per line.
std::string Write(const Value& value);

// Name of a kind, for messages ("integer", "array", ...).
const char* KindName(Value::Kind kind);

}  // namespace json
}  // namespace tools
}  // namespace velmora2

#endif

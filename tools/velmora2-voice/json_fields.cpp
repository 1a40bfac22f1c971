// Typed fields of the text form's JSON, with messages naming file and line.
#include "tools/velmora2-voice/json_fields.h"

#include <algorithm>
#include <utility>

#include "tools/velmora2-voice/hex_text.h"

namespace velmora2 {
namespace tools {

using json::Value;

namespace {

// A static object, so that List can return a reference to it when there is no array to refer to.
const std::vector<Value>& EmptyList() {
  static const std::vector<Value> empty;
  return empty;
}

// Both ends are allowed values, as ReadInteger tests them.
std::string Range(std::int64_t low, std::int64_t high) {
  return std::to_string(low) + " to " + std::to_string(high);
}

std::string WrongKind(const Value& value, const char* wanted) {
  return std::string("expected ") + wanted + ", found " + json::KindName(value.kind());
}

}  // namespace

void Problems::Report(const std::string& file, int line, const std::string& field, const std::string& what) {
  if (!message_.empty()) return;
  message_ = file;
  if (line > 0) message_ += ":" + std::to_string(line);
  message_ += ": ";
  if (!field.empty()) message_ += field + ": ";
  message_ += what;
}

bool ExpectObject(const Value& value, const std::string& file, const std::string& field, Problems& problems) {
  if (value.kind() == Value::Kind::kObject) return true;
  problems.Report(file, value.line(), field, WrongKind(value, "an object"));
  return false;
}

// On a wrong kind or a number out of range this reports and returns the low end, so the caller
// goes on with a number in range. The result alone does not show the failure; only the problems
// do.
std::int64_t ReadInteger(const Value& value, const std::string& file, const std::string& field,
                         std::int64_t low, std::int64_t high, Problems& problems) {
  if (value.kind() != Value::Kind::kInteger) {
    problems.Report(file, value.line(), field, WrongKind(value, "an integer"));
    return low;
  }
  if (value.AsInteger() < low || value.AsInteger() > high) {
    problems.Report(file, value.line(), field,
                    std::to_string(value.AsInteger()) + " is outside " + Range(low, high));
    return low;
  }
  return value.AsInteger();
}

// A negative count accepts any length. Otherwise the result has exactly that many numbers whatever
// went wrong, so callers can index it without a check. With a count of 3 and a low of 0, an array
// of 2 is reported and gives 0, 0, 0.
std::vector<std::int64_t> ReadIntegerList(const Value& value, const std::string& file, const std::string& field,
                                          int count, std::int64_t low, std::int64_t high, Problems& problems) {
  std::vector<std::int64_t> numbers;
  if (value.kind() != Value::Kind::kArray) {
    problems.Report(file, value.line(), field, WrongKind(value, "an array"));
  } else if (count >= 0 && value.Items().size() != static_cast<std::size_t>(count)) {
    problems.Report(file, value.line(), field,
                    "expected " + std::to_string(count) + " numbers, found " + std::to_string(value.Items().size()));
  } else {
    for (std::size_t i = 0; i < value.Items().size(); ++i) {
      // A bad item is reported under its index, such as "field[2]", and becomes the low end; the
      // others keep their values.
      numbers.push_back(ReadInteger(value.Items()[i], file, field + "[" + std::to_string(i) + "]", low, high, problems));
    }
  }
  if (count >= 0) numbers.resize(static_cast<std::size_t>(count), low);
  return numbers;
}

ObjectFields::ObjectFields(const Value& object, std::string file, std::string field, Problems& problems)
    : object_(object), file_(std::move(file)), field_(std::move(field)), problems_(problems) {}

std::string ObjectFields::FieldName(const std::string& key) const {
  return field_.empty() ? key : field_ + "." + key;
}

// Falls back to the line of the object itself when the key is missing or the value is not an
// object. It does not mark the key as read.
int ObjectFields::LineOf(const std::string& key) const {
  const Value* member = object_.kind() == Value::Kind::kObject ? object_.Find(key) : nullptr;
  return member != nullptr ? member->line() : object_.line();
}

// A missing key is no problem here. A key that is found is noted as read, which is what keeps
// Finish from reporting it as unknown.
const Value* ObjectFields::OptionalMember(const std::string& key) {
  if (object_.kind() != Value::Kind::kObject) return nullptr;
  const Value* member = object_.Find(key);
  if (member != nullptr) read_.push_back(key);
  return member;
}

// The required form: a null result has been reported, so the typed readers just return their
// default. It looks the key up through OptionalMember so that the key is marked as read.
const Value* ObjectFields::Member(const std::string& key) {
  if (object_.kind() != Value::Kind::kObject) {
    problems_.Report(file_, object_.line(), field_, WrongKind(object_, "an object"));
    return nullptr;
  }
  const Value* member = OptionalMember(key);
  if (member == nullptr) problems_.Report(file_, object_.line(), field_, "missing \"" + key + "\"");
  return member;
}

std::int64_t ObjectFields::Integer(const std::string& key, std::int64_t low, std::int64_t high) {
  const Value* member = Member(key);
  // A missing member gives the low end, just as ReadInteger does for a bad one.
  return member == nullptr ? low : ReadInteger(*member, file_, FieldName(key), low, high, problems_);
}

bool ObjectFields::Bool(const std::string& key) {
  const Value* member = Member(key);
  if (member == nullptr) return false;
  if (member->kind() != Value::Kind::kBool) {
    problems_.Report(file_, member->line(), FieldName(key), WrongKind(*member, "true or false"));
    return false;
  }
  return member->AsBool();
}

std::string ObjectFields::String(const std::string& key) {
  const Value* member = Member(key);
  if (member == nullptr) return std::string();
  if (member->kind() != Value::Kind::kString) {
    problems_.Report(file_, member->line(), FieldName(key), WrongKind(*member, "a string"));
    return std::string();
  }
  return member->AsString();
}

std::vector<std::uint8_t> ObjectFields::Hex(const std::string& key) {
  const Value* member = Member(key);
  std::vector<std::uint8_t> bytes;
  if (member == nullptr) return bytes;
  if (member->kind() != Value::Kind::kString) {
    problems_.Report(file_, member->line(), FieldName(key), WrongKind(*member, "a hexadecimal string"));
  } else if (!ParseHexText(member->AsString(), bytes)) {
    // One message covers both ways ParseHexText can fail: an odd length and a character that is no
    // digit.
    problems_.Report(file_, member->line(), FieldName(key), "not an even number of hexadecimal digits");
  }
  return bytes;
}

std::vector<std::int64_t> ObjectFields::IntegerList(const std::string& key, int count, std::int64_t low,
                                                    std::int64_t high) {
  const Value* member = Member(key);
  // Keeps the promise of ReadIntegerList for a missing key too: the full count of low values, or
  // an empty list when any length is allowed.
  if (member == nullptr) return std::vector<std::int64_t>(count < 0 ? 0 : static_cast<std::size_t>(count), low);
  return ReadIntegerList(*member, file_, FieldName(key), count, low, high, problems_);
}

// The result refers to the member's own items, or to the shared empty list after a problem, so a
// caller can loop over it without a check.
const std::vector<Value>& ObjectFields::List(const std::string& key) {
  const Value* member = Member(key);
  if (member == nullptr) return EmptyList();
  if (member->kind() != Value::Kind::kArray) {
    problems_.Report(file_, member->line(), FieldName(key), WrongKind(*member, "an array"));
    return EmptyList();
  }
  return member->Items();
}

// Call this after all the reads, optional ones included, since a key not yet asked for counts as
// unknown. If nothing was reported before, the first unknown key in the object's order is the one
// named.
void ObjectFields::Finish() {
  // Member reports a value that is not an object; there are no keys to check in it.
  if (object_.kind() != Value::Kind::kObject) return;
  for (const auto& member : object_.Members()) {
    if (std::find(read_.begin(), read_.end(), member.first) == read_.end()) {
      problems_.Report(file_, member.second.line(), field_, "unknown key \"" + member.first + "\"");
    }
  }
}

}  // namespace tools
}  // namespace velmora2

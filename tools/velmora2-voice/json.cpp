// A small JSON reader and writer for the voice text form.
#include "tools/velmora2-voice/json.h"

#include <cstdio>
#include <limits>
#include <unordered_set>

namespace velmora2 {
namespace tools {
namespace json {

// Each of these makers sets the kind and at most the one field that goes with it. The other fields
// keep their defaults, and the line stays 0 because the value was not read from text.
Value Value::Bool(bool value) {
  Value v;
  v.kind_ = Kind::kBool;
  v.boolean_ = value;
  return v;
}

Value Value::Integer(std::int64_t value) {
  Value v;
  v.kind_ = Kind::kInteger;
  v.integer_ = value;
  return v;
}

Value Value::String(std::string value) {
  Value v;
  v.kind_ = Kind::kString;
  v.string_ = std::move(value);
  return v;
}

Value Value::Array() {
  Value v;
  v.kind_ = Kind::kArray;
  return v;
}

Value Value::Object() {
  Value v;
  v.kind_ = Kind::kObject;
  return v;
}

// Searches from the front, so the first of two members with the same key wins. Set can add such
// duplicates; the parser refuses them. The time grows with the number of members.
const Value* Value::Find(const std::string& key) const {
  for (const auto& member : members_) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

Value* Value::Find(const std::string& key) {
  for (auto& member : members_) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

Value& Value::Push(Value item) {
  items_.push_back(std::move(item));
  return items_.back();
}

Value& Value::Set(std::string key, Value value) {
  // Appending keeps the order of the calls, which is the order Write puts out.
  members_.emplace_back(std::move(key), std::move(value));
  return members_.back().second;
}

const char* KindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::kNull: return "null";
    case Value::Kind::kBool: return "boolean";
    case Value::Kind::kInteger: return "integer";
    case Value::Kind::kString: return "string";
    case Value::Kind::kArray: return "array";
    case Value::Kind::kObject: return "object";
  }
  // Reached only by a number cast to Kind that none of the cases covers.
  return "value";
}

// Recursive-descent reader over the whole text. The first error stops it.
class Parser {
 public:
  // Only a reference to the text is kept, so the text must outlive the parser.
  explicit Parser(const std::string& text) : text_(text) {}

  // Success is judged by the error text being empty, not by what ParseValue returned. Each failing
  // path must therefore go through Fail; a bare false would pass as success.
  bool ParseDocument(Value& value, std::string& error) {
    SkipSpace();
    if (ParseValue(value, 0)) {
      SkipSpace();
      if (pos_ != text_.size()) Fail("unexpected text after the end of the document");
    }
    if (!error_.empty()) {
      error = error_;
      return false;
    }
    return true;
  }

 private:
  // The document itself is at depth 0 and each array or object adds one. Values at depth 64 are
  // read, those at 65 refused, which bounds the recursion and so the stack a hostile or broken
  // text can use.
  static constexpr int kMaxDepth = 64;

  bool Fail(const std::string& message) {
    if (error_.empty()) {
      int line = 1;
      int column = 1;
      for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
        if (text_[i] == '\n') {
          ++line;
          column = 1;
        } else {
          ++column;
        }
      }
      error_ = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
    }
    return false;
  }

  void SkipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
      // This is the one place that advances the line count. That is enough, because ParseString
      // refuses a raw newline and no other token can hold one.
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
  }

  // Does not skip space first; callers do that. The end of the text fails like a wrong character.
  bool Expect(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return Fail(std::string("expected '") + c + "'");
  }

  // Chooses the reader by the first character. Callers have skipped the space before it and pass a
  // fresh value: the readers append to its string, items and members and do not clear them.
  bool ParseValue(Value& value, int depth) {
    if (depth > kMaxDepth) return Fail("values nested too deeply");
    if (pos_ >= text_.size()) return Fail("unexpected end of text");
    // Set before the value is read, so an object or array carries the line of its opening bracket,
    // not of its end.
    value.line_ = line_;
    const char c = text_[pos_];
    if (c == '{') return ParseObject(value, depth);
    if (c == '[') return ParseArray(value, depth);
    if (c == '"') {
      value.kind_ = Value::Kind::kString;
      return ParseString(value.string_);
    }
    if (c == '-' || (c >= '0' && c <= '9')) return ParseInteger(value);
    if (ParseWord("true")) {
      value.kind_ = Value::Kind::kBool;
      value.boolean_ = true;
      return true;
    }
    // The boolean is not set here; it is still false from the fresh value.
    if (ParseWord("false")) {
      value.kind_ = Value::Kind::kBool;
      return true;
    }
    if (ParseWord("null")) {
      value.kind_ = Value::Kind::kNull;
      return true;
    }
    return Fail("expected a value");
  }

  // Moves on only when the whole word matches, so the next word can be tried from the same place.
  // What follows is not looked at: "truex" reads as true, and the caller then fails on the "x".
  // The position must not be past the end of the text, or compare throws; ParseValue has checked
  // that.
  bool ParseWord(const char* word) {
    const std::string w(word);
    if (text_.compare(pos_, w.size(), w) != 0) return false;
    pos_ += w.size();
    return true;
  }

  // Starts on the opening brace. The empty object is handled before the loop because the loop
  // insists on a key, which also makes a comma before the closing brace an error.
  bool ParseObject(Value& value, int depth) {
    value.kind_ = Value::Kind::kObject;
    ++pos_;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == '}') {
      ++pos_;
      return true;
    }
    // The keys read so far, so that a duplicate is found in constant time.
    std::unordered_set<std::string> keys;
    while (true) {
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '"') return Fail("expected a key in quotes");
      std::string key;
      if (!ParseString(key)) return false;
      if (!keys.insert(key).second) return Fail("the key \"" + key + "\" appears twice");
      SkipSpace();
      if (!Expect(':')) return false;
      SkipSpace();
      Value member;
      if (!ParseValue(member, depth + 1)) return false;
      value.members_.emplace_back(std::move(key), std::move(member));
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      return Expect('}');
    }
  }

  // Works like ParseObject, without keys. After a comma a value must follow, so "[1,]" fails with
  // "expected a value".
  bool ParseArray(Value& value, int depth) {
    value.kind_ = Value::Kind::kArray;
    ++pos_;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == ']') {
      ++pos_;
      return true;
    }
    while (true) {
      SkipSpace();
      Value item;
      if (!ParseValue(item, depth + 1)) return false;
      value.items_.push_back(std::move(item));
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      return Expect(']');
    }
  }

  bool ParseInteger(Value& value) {
    const std::size_t start = pos_;
    bool negative = false;
    // ParseValue calls this only on a minus sign or a digit, so there is a character to look at.
    if (text_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9') return Fail("expected a digit");
    // Accumulated as a negative number, so that the smallest int64 fits.
    std::int64_t magnitude = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      const int digit = text_[pos_] - '0';
      // Tests before multiplying, since signed overflow is undefined. The bound is the smallest
      // magnitude that can still take this digit: after 922337203685477580 a digit 8 passes and
      // gives exactly the smallest int64, while a 9 is refused. Going back to the start makes the
      // message point at the number's first character.
      if (magnitude < (kMin + digit) / 10) {
        pos_ = start;
        return Fail("number too large");
      }
      magnitude = magnitude * 10 - digit;
      ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E')) {
      return Fail("only whole numbers are allowed");
    }
    // The negative range reaches one further than the positive one: 9223372036854775808 is valid
    // only with a minus sign. Refusing it here also keeps the negation below from overflowing.
    if (!negative && magnitude == kMin) {
      pos_ = start;
      return Fail("number too large");
    }
    value.kind_ = Value::Kind::kInteger;
    value.integer_ = negative ? magnitude : -magnitude;
    return true;
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hexadecimal digits give at most 0xFFFF, so three bytes are the longest form. For example
  // 0x3042 becomes E3 81 82: the top 4 bits, then 6, then 6.
  static void AppendUtf8(unsigned code, std::string& out) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Starts on the opening quote and appends to the output, which callers pass empty. On failure
  // the output keeps what was read so far.
  bool ParseString(std::string& out) {
    ++pos_;
    while (true) {
      if (pos_ >= text_.size()) return Fail("unterminated string");
      const char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        return true;
      }
      // The cast matters where char is signed: without it the bytes of UTF-8 text from 0x80 up
      // would be negative and be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      if (c != '\\') {
        out += c;
        ++pos_;
        continue;
      }
      ++pos_;
      if (pos_ >= text_.size()) return Fail("unterminated string");
      const char e = text_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = 0;
          for (int i = 0; i < 4; ++i) {
            const int d = pos_ < text_.size() ? HexDigit(text_[pos_]) : -1;
            if (d < 0) return Fail("\\u needs four hexadecimal digits");
            code = code * 16 + static_cast<unsigned>(d);
            ++pos_;
          }
          AppendUtf8(code, out);
          break;
        }
        default:
          // The character after the backslash was already passed; stepping back makes the column
          // point at it.
          --pos_;
          return Fail("unknown escape in a string");
      }
    }
  }

  const std::string& text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::string error_;
};

bool Parse(const std::string& text, Value& value, std::string& error) {
  // Clears what the caller's value held, as the parser relies on a fresh one. After a failure it
  // may hold the part read before the fault.
  value = Value();
  Parser parser(text);
  return parser.ParseDocument(value, error);
}

namespace {

constexpr std::size_t kLineWidth = 100;

void WriteString(const std::string& s, std::string& out) {
  out += '"';
  for (const char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      // Six characters and the closing zero need 7 bytes.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

// The value on one line.
void WriteCompact(const Value& value, std::string& out) {
  // Recurses without looking at the width; WriteIndented uses the result both to measure a value
  // and to write it.
  switch (value.kind()) {
    case Value::Kind::kNull: out += "null"; break;
    case Value::Kind::kBool: out += value.AsBool() ? "true" : "false"; break;
    case Value::Kind::kInteger: out += std::to_string(value.AsInteger()); break;
    case Value::Kind::kString: WriteString(value.AsString(), out); break;
    case Value::Kind::kArray: {
      out += '[';
      bool first = true;
      for (const Value& item : value.Items()) {
        if (!first) out += ", ";
        first = false;
        WriteCompact(item, out);
      }
      out += ']';
      break;
    }
    case Value::Kind::kObject: {
      out += '{';
      bool first = true;
      for (const auto& member : value.Members()) {
        if (!first) out += ", ";
        first = false;
        WriteString(member.first, out);
        out += ": ";
        WriteCompact(member.second, out);
      }
      out += '}';
      break;
    }
  }
}

// True for an empty array as well.
bool AllScalars(const Value& array) {
  for (const Value& item : array.Items()) {
    if (!item.IsScalar()) return false;
  }
  return true;
}

// A record is an object of scalars and short lists of scalars, such as one
// unit or one spectral set; below the top level it is kept on one line
// however long it is.
bool IsRecord(const Value& value) {
  constexpr std::size_t kShortList = 16;
  if (value.kind() != Value::Kind::kObject) return false;
  for (const auto& member : value.Members()) {
    const Value& v = member.second;
    if (v.IsScalar()) continue;
    // One nested object, or one list that is too long or holds a list, is enough to lose the
    // one-line form.
    if (v.kind() != Value::Kind::kArray || v.Items().size() > kShortList || !AllScalars(v)) return false;
  }
  return true;
}

// Declared ahead because WriteMembers and WriteIndented call each other.
void WriteIndented(const Value& value, std::size_t column, std::size_t indent, std::string& out);

// An object with one member per line.
void WriteMembers(const Value& object, std::size_t indent, std::string& out) {
  const std::string inner(indent + 2, ' ');
  out += "{\n";
  const auto& members = object.Members();
  for (std::size_t i = 0; i < members.size(); ++i) {
    std::string key;
    WriteString(members[i].first, key);
    out += inner + key + ": ";
    // The value starts after the indent, the quoted key, the colon and the space. At the top level
    // a key of two letters is 4 wide with its quotes, so its value starts at column 2 + 4 + 2 = 8.
    WriteIndented(members[i].second, inner.size() + key.size() + 2, inner.size(), out);
    out += i + 1 < members.size() ? ",\n" : "\n";
  }
  out += std::string(indent, ' ') + '}';
}

// Writes `value` whose first character goes to column `column`; lines it
// breaks into are indented by `indent` spaces.
void WriteIndented(const Value& value, std::size_t column, std::size_t indent, std::string& out) {
  std::string compact;
  WriteCompact(value, compact);
  // Scalars and records stay on one line at any width; the rest must end within the line width.
  // Only arrays and objects that are too wide get past this point.
  if (value.IsScalar() || IsRecord(value) || column + compact.size() <= kLineWidth) {
    out += compact;
    return;
  }
  const std::string inner(indent + 2, ' ');
  if (value.kind() == Value::Kind::kArray) {
    out += "[\n";
    if (AllScalars(value)) {
      std::string line;
      for (std::size_t i = 0; i < value.Items().size(); ++i) {
        std::string item;
        WriteCompact(value.Items()[i], item);
        if (i + 1 < value.Items().size()) item += ',';
        // The comma is already part of the item and the 1 is the space before it. With an inner
        // indent of 4 and 90 characters in the line, an item of 5 still fits at exactly 100, and
        // one of 6 starts a new line. An item too wide for any line gets one of its own, because
        // an empty line is never flushed.
        if (!line.empty() && inner.size() + line.size() + 1 + item.size() > kLineWidth) {
          out += inner + line + '\n';
          line.clear();
        }
        if (!line.empty()) line += ' ';
        line += item;
      }
      // The last line is still pending when the loop ends.
      out += inner + line + '\n';
    } else {
      for (std::size_t i = 0; i < value.Items().size(); ++i) {
        out += inner;
        WriteIndented(value.Items()[i], inner.size(), inner.size(), out);
        out += i + 1 < value.Items().size() ? ",\n" : "\n";
      }
    }
    out += std::string(indent, ' ') + ']';
    return;
  }
  WriteMembers(value, indent, out);
}

}  // namespace

std::string Write(const Value& value) {
  std::string out;
  // A top-level object is always spread over lines, even when it is short or a record. An empty
  // one goes the other way and comes out as "{}".
  if (value.kind() == Value::Kind::kObject && !value.Members().empty()) {
    WriteMembers(value, 0, out);
  } else {
    WriteIndented(value, 0, 0, out);
  }
  out += '\n';
  return out;
}

}  // namespace json
}  // namespace tools
}  // namespace velmora2

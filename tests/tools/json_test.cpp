/*
 * Checks that the JSON reader and writer undo each other and that broken texts are refused with an
 * exact message. A document built in memory is written, parsed and written again. Parse returns
 * true and fills the value, or returns false and leaves the line and column of the fault in the
 * error string.
 */
#include "tools/velmora2-voice/json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace velmora2 {
namespace tools {
namespace json {
namespace {

TEST(JsonTest, WrittenTextReadsBackToTheSameValue) {
  Value document = Value::Object();
  document.Set("text", Value::String("quote \" backslash \\ tab \t"));
  document.Set("least", Value::Integer(std::numeric_limits<std::int64_t>::min()));
  document.Set("most", Value::Integer(std::numeric_limits<std::int64_t>::max()));
  document.Set("flag", Value::Bool(true));
  document.Set("nothing", Value());
  // Set returns a reference to the stored member; no key is added to the document while the list
  // is filled through it.
  Value& list = document.Set("list", Value::Array());
  for (int i = 0; i < 300; ++i) list.Push(Value::Integer(i * 37 - 5000));
  const std::string text = Write(document);

  Value read;
  std::string error;
  ASSERT_TRUE(Parse(text, read, error)) << error;
  // Equal text on the second writing also covers flag and nothing, which the checks below leave
  // out.
  EXPECT_EQ(Write(read), text);
  ASSERT_EQ(read.Members().size(), 6u);
  EXPECT_EQ(read.Members()[0].first, "text");
  EXPECT_EQ(read.Find("text")->AsString(), "quote \" backslash \\ tab \t");
  EXPECT_EQ(read.Find("least")->AsInteger(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(read.Find("most")->AsInteger(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(read.Find("list")->Items().size(), 300u);
  EXPECT_EQ(read.Find("list")->Items()[299].AsInteger(), 299 * 37 - 5000);
  // The long list is wrapped rather than written on one line.
  EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 10);
}

TEST(JsonTest, SyntaxErrorsNameTheirPlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Lines and columns count from 1: the dot of 1.5 is the eighth character of its text. A number
  // too large is reported at its first digit, an unterminated string one past the end of the text.
  const Case cases[] = {
      {"{\"a\": 1.5}", "line 1, column 8: only whole numbers are allowed"},
      {"{\n  \"a\": 1,\n  \"a\": 2\n}", "line 3, column 6: the key \"a\" appears twice"},
      {"[1, 2] 3", "line 1, column 8: unexpected text after the end of the document"},
      {"{\"a\" 1}", "line 1, column 6: expected ':'"},
      {"[99999999999999999999]", "line 1, column 2: number too large"},
      {"\"open", "line 1, column 6: unterminated string"},
      {"[tru]", "line 1, column 2: expected a value"},
      {"", "line 1, column 1: unexpected end of text"},
  };
  for (const Case& c : cases) {
    Value value;
    std::string error;
    EXPECT_FALSE(Parse(c.text, value, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(JsonTest, ADuplicateAmongManyKeysIsFoundWhereverItsTwinIs) {
  // 20000 distinct keys, one per line, then the first and the last again.
  constexpr int kKeys = 20000;
  std::string distinct = "{";
  for (int i = 0; i < kKeys; ++i) distinct += "\n\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  Value value;
  std::string error;
  for (const char* twin : {"k0", "k19999"}) {
    const std::string text = distinct + "\n\"" + twin + "\": 0}";
    EXPECT_FALSE(Parse(text, value, error)) << twin;
    // The place is just behind the repeated key.
    const std::string key = twin;
    EXPECT_EQ(error, "line 20002, column " + std::to_string(key.size() + 3) + ": the key \"" + key +
                         "\" appears twice");
  }
  ASSERT_TRUE(Parse(distinct + "\n\"k\": 0}", value, error)) << error;
  EXPECT_EQ(value.Members().size(), static_cast<std::size_t>(kKeys) + 1);
  EXPECT_EQ(value.Find("k12345")->AsInteger(), 12345);
}

}  // namespace
}  // namespace json
}  // namespace tools
}  // namespace velmora2

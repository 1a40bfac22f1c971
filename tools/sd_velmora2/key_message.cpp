// CHAR and KEY messages as SSML.
#include "tools/sd_velmora2/key_message.h"

#include <cstring>
#include <vector>

namespace velmora2 {
namespace sd_module {
namespace {

// Builds complete SSML documents for single characters and for key combinations. KeyDocument cuts
// its input at the underscores and passes each piece to OneKey, which tries the name table, then
// the function keys, then the keypad, and otherwise has the piece spelt out. CharacterDocument
// goes straight to the spelling, except for a space. Input text enters the markup through Escaped
// or, for function keys, only once it has proved to be digits.
struct KeyName {
  const char* key;      // as SSIP names it
  const char* reading;  // what is said, in katakana
};

// The named keys of SSIP's KEY command.
constexpr KeyName kKeyNames[] = {
    {"space", "スペース"},
    {"underscore", "アンダースコア"},
    {"double-quote", "ダブルクォート"},
    {"alt", "オルト"},
    {"control", "コントロール"},
    {"hyper", "ハイパー"},
    {"meta", "メタ"},
    {"shift", "シフト"},
    {"super", "スーパー"},
    {"backspace", "バックスペース"},
    {"break", "ブレーク"},
    {"delete", "デリート"},
    {"down", "シタ"},
    {"end", "エンド"},
    {"enter", "エンター"},
    {"escape", "エスケープ"},
    {"home", "ホーム"},
    {"insert", "インサート"},
    {"left", "ヒダリ"},
    {"menu", "メニュー"},
    {"next", "ページダウン"},
    {"num-lock", "ナムロック"},
    {"pause", "ポーズ"},
    {"print", "プリント"},
    {"prior", "ページアップ"},
    {"return", "リターン"},
    {"right", "ミギ"},
    {"scroll-lock", "スクロールロック"},
    {"tab", "タブ"},
    {"up", "ウエ"},
    {"window", "ウィンドウ"},
};
constexpr const char* kFunctionKey = "エフ";  // "f1".."f24": this, then the number
constexpr const char* kKeypadKey = "テンキー";  // "kp-…": this, then the key

// Works byte by byte, which leaves UTF-8 intact: the bytes of a multi-byte character are 0x80 or
// above and match none of the four.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string Characters(const std::string& text) {
  return "<say-as interpret-as=\"characters\">" + Escaped(text) + "</say-as>";
}

// Null when the table has no such name, which sends OneKey on to its other cases.
// CharacterDocument uses the result unchecked, so "space" must stay in the table.
const char* Reading(const std::string& key) {
  for (const KeyName& name : kKeyNames) {
    if (key == name.key) return name.reading;
  }
  return nullptr;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// One key of a combination, as SSML content.
std::string OneKey(const std::string& key) {
  if (const char* reading = Reading(key)) return reading;
  // A lone "f" is the letter. "f12" becomes the prefix and the cardinal 12, read as one number and
  // not digit by digit.
  if (key.size() > 1 && key[0] == 'f' && AllDigits(key.substr(1))) {
    return std::string(kFunctionKey) + "<say-as interpret-as=\"cardinal\">" + key.substr(1) + "</say-as>";
  }
  // "kp-enter" gives the prefix and the table's reading, "kp-5" the prefix and the character 5; a
  // bare "kp-" is spelt out.
  if (key.size() > 3 && key.compare(0, 3, "kp-") == 0) {
    const std::string rest = key.substr(3);
    const char* reading = Reading(rest);
    return std::string(kKeypadKey) + (reading ? std::string(reading) : Characters(rest));
  }
  return Characters(key);
}

}  // namespace

std::string CharacterDocument(const std::string& character) {
  if (character == "space" || character == " ") return "<speak>" + std::string(Reading("space")) + "</speak>";
  return "<speak>" + Characters(character) + "</speak>";
}

std::string KeyDocument(const std::string& key) {
  // "_" joins keys, but a lone "_" is the key itself.
  std::vector<std::string> keys;
  if (key.size() <= 1) {
    keys.push_back(key);
  } else {
    std::size_t start = 0;
    for (;;) {
      const auto joint = key.find('_', start);
      // At the last piece joint is npos, and npos - start still exceeds what is left, so substr
      // takes the rest.
      keys.push_back(key.substr(start, joint - start));
      if (joint == std::string::npos) break;
      start = joint + 1;
    }
  }
  std::string document = "<speak>";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) document += "<break strength=\"weak\"/>";
    document += OneKey(keys[i]);
  }
  return document + "</speak>";
}

}  // namespace sd_module
}  // namespace velmora2

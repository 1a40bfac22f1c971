// Readings the analysis gets wrong out of context, chosen by their context.
#include "frontend/context_readings.h"

#include "frontend/utf8.h"

namespace velmora2 {
namespace frontend {
namespace {

// One row: the word as written, one of the texts that must stand right
// before it (or after it, for `after`), and the features of the entry to
// read it with. A verb's stem is read with the kana of its ending (降り,
// 空い); where two entries share the base form, the reading tells them
// apart: `reading` and the ending's kana are the reading field.
struct ContextReading {
  const char32_t* surface;
  const char32_t* const* before;  // null-terminated list, or null
  const char32_t* const* after;   // null-terminated list, or null
  const char* feature;
  bool verb;
  const char32_t* reading;  // katakana before the ending's, or null
};

const char32_t* const kWeather[] = {U"雨が", U"雨も", U"雪が", U"雪も", U"雹が", U"霰が", U"雨の", U"雪の", nullptr};
const char32_t* const kStomach[] = {U"腹が", U"腹も", U"なかが", nullptr};
const char32_t* const kAdjectiveEnd[] = {U"い", U"な", U"の", nullptr};

const ContextReading kReadings[] = {
    {U"降", kWeather, nullptr, "動詞,自立,*,*,*,*,降る", true, nullptr},
    {U"空", kStomach, nullptr, "動詞,自立,*,*,*,*,空く", true, U"ス"},
    {U"山", kAdjectiveEnd, nullptr, "名詞,一般,*,*,*,*,山,ヤマ", false, nullptr},
};

bool EndsWithAny(const std::u32string& text, std::size_t end, const char32_t* const* list) {
  for (; *list != nullptr; ++list) {
    const std::u32string candidate = *list;
    if (candidate.size() <= end && text.compare(end - candidate.size(), candidate.size(), candidate) == 0) return true;
  }
  return false;
}

bool StartsWithAny(const std::u32string& text, std::size_t begin, const char32_t* const* list) {
  for (; *list != nullptr; ++list) {
    const std::u32string candidate = *list;
    if (text.compare(begin, candidate.size(), candidate) == 0) return true;
  }
  return false;
}

}  // namespace

std::vector<ReadingConstraint> ContextReadings(const std::u32string& text) {
  std::vector<ReadingConstraint> constraints;
  for (const ContextReading& reading : kReadings) {
    const std::u32string surface = reading.surface;
    for (std::size_t at = text.find(surface); at != std::u32string::npos; at = text.find(surface, at + 1)) {
      const std::size_t end = at + surface.size();
      if (reading.before != nullptr && !EndsWithAny(text, at, reading.before)) continue;
      if (reading.after != nullptr && !StartsWithAny(text, end, reading.after)) continue;
      std::size_t last = end;
      std::string feature = reading.feature;
      if (reading.verb) {
        if (last >= text.size() || text[last] < U'ぁ' || text[last] > U'ゖ') continue;
        if (reading.reading != nullptr) {
          std::u32string kana = reading.reading;
          kana.push_back(text[last] + 0x60);
          feature += "," + ToUtf8(kana);
        }
        ++last;
      }
      constraints.push_back(ReadingConstraint{at, last, feature});
    }
  }
  return constraints;
}

}  // namespace frontend
}  // namespace velmora2

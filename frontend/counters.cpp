// Counter words after numbers, as number tags write them.
#include "frontend/counters.h"

namespace velmora2 {
namespace frontend {
namespace {

// Surface, COUNTER, MODE (null: the engine's counter table decides),
// month, day. Counters the engine's table knows are written as it lists
// them; the others carry a MODE where they change sound after a number
// (number class, voicing class, accent class) or their own accent mark.
const Counter kCounters[] = {
    {U"年", U"ねん", nullptr, false, false},
    {U"年代", U"ね'んだい", "MaA", false, false},
    {U"月", U"がつ", nullptr, true, false},
    {U"ヶ月", U"か'げつ", nullptr, false, false},
    {U"ヵ月", U"か'げつ", nullptr, false, false},
    {U"か月", U"か'げつ", nullptr, false, false},
    {U"カ月", U"か'げつ", nullptr, false, false},
    {U"ケ月", U"か'げつ", nullptr, false, false},
    {U"箇月", U"か'げつ", nullptr, false, false},
    {U"日", U"にち", nullptr, false, true},
    {U"日間", U"にち", nullptr, false, false},
    {U"時", U"じ", nullptr, false, false},
    {U"時間", U"じ'かん", nullptr, false, false},
    {U"分", U"ふん", nullptr, false, false},
    {U"分間", U"ふんかん", "GbA", false, false},
    {U"秒", U"びょー", nullptr, false, false},
    {U"円", U"えん", nullptr, false, false},
    {U"円札", U"え'んさつ", "MaA", false, false},
    {U"人", U"にん", nullptr, false, false},
    {U"名", U"めー", "AaH", false, false},
    {U"文字", U"もじ", "AaH", false, false},
    {U"回", U"かい", "FaH", false, false},
    {U"回目", U"かい'め", "FaA", false, false},
    {U"階", U"かい", "GdA", false, false},
    {U"級", U"きゅー", nullptr, false, false},
    {U"行", U"ぎょー", nullptr, false, false},
    {U"曲", U"きょく", nullptr, false, false},
    {U"キロ", U"きろ", nullptr, false, false},
    {U"件", U"けん", nullptr, false, false},
    {U"個", U"こ", "GaK", false, false},
    {U"歳", U"さい", nullptr, false, false},
    {U"才", U"さい", nullptr, false, false},
    {U"台", U"だい", nullptr, false, false},
    {U"丁目", U"ちょ'ーめ", "EaA", false, false},
    {U"番", U"ばん", nullptr, false, false},
    {U"番目", U"ばんめ", "AaA", false, false},
    {U"本", U"ほん", nullptr, false, false},
    {U"%", U"ぱーせ'んと", nullptr, false, false},
    {U"％", U"ぱーせ'んと", nullptr, false, false},
    {U"パーセント", U"ぱーせ'んと", nullptr, false, false},
    {U"カロリー", U"か'ろりー", nullptr, false, false},
    {U"匹", U"ひき", nullptr, false, false},
    {U"冊", U"さつ", "EaH", false, false},
    {U"杯", U"はい", "GcH", false, false},
    {U"度", U"ど", "AaH", false, false},
    {U"℃", U"ど", "AaH", false, false},
    {U"°C", U"ど", "AaH", false, false},
    {U"°", U"ど", "AaH", false, false},
    {U"点", U"てん", "EaH", false, false},
    {U"枚", U"ま'い", nullptr, false, false},
    {U"週間", U"しゅ'ーかん", "EaA", false, false},
    {U"週", U"しゅー", "EaH", false, false},
    {U"歩", U"ほ", "GbH", false, false},
    {U"ページ", U"ぺ'ーじ", nullptr, false, false},
    {U"頁", U"ぺ'ーじ", nullptr, false, false},
    {U"ドル", U"どる", "AaH", false, false},
    {U"メートル", U"め'ーとる", nullptr, false, false},
    {U"キロメートル", U"きろめ'ーとる", "DaA", false, false},
    {U"km", U"きろめ'ーとる", "DaA", false, false},
    {U"m", U"め'ーとる", nullptr, false, false},
    {U"m²", U"へーほーめ'ーとる", nullptr, false, false},
    {U"m2", U"へーほーめ'ーとる", nullptr, false, false},
    {U"㎡", U"へーほーめ'ーとる", nullptr, false, false},
    {U"平方メートル", U"へーほーめ'ーとる", nullptr, false, false},
    {U"L", U"り'っとる", nullptr, false, false},
    {U"ℓ", U"り'っとる", nullptr, false, false},
    {U"リットル", U"り'っとる", nullptr, false, false},
    {U"mL", U"みりり'っとる", nullptr, false, false},
    {U"ml", U"みりり'っとる", nullptr, false, false},
    {U"GB", U"ぎがば'いと", nullptr, false, false},
    {U"MB", U"めがば'いと", nullptr, false, false},
    {U"cm", U"せんちめ'ーとる", "BaA", false, false},
    {U"mm", U"みりめ'ーとる", nullptr, false, false},
    {U"kg", U"きろぐ'らむ", "DaA", false, false},
    {U"g", U"ぐ'らむ", nullptr, false, false},
    {U"グラム", U"ぐ'らむ", nullptr, false, false},
    {U"キログラム", U"きろぐ'らむ", "DaA", false, false},
    {U"センチ", U"せ'んち", nullptr, false, false},
    {U"ミリ", U"み'り", nullptr, false, false},
    {U"倍", U"ばい", "AaH", false, false},
    {U"位", U"い", "AaH", false, false},
    {U"号", U"ごー", "AaH", false, false},
    {U"号車", U"ごーしゃ", "AaA", false, false},
    {U"軒", U"けん", "GdH", false, false},
    {U"足", U"そく", "EdH", false, false},
    {U"着", U"ちゃく", "EaH", false, false},
    {U"社", U"しゃ", "EaH", false, false},
    {U"泊", U"はく", "GbH", false, false},
    {U"発", U"はつ", "GbH", false, false},
    {U"羽", U"わ", "AaH", false, false},
};

}  // namespace

// Tries every row of the table against the text at `at` and keeps the longest that matches in
// full. The result points into the static table, so it stays valid and is not to be freed.
// Whenever null is returned length is 0, so a caller may advance by length in either case. With
// `at` at the end of the text nothing matches.
const Counter* MatchCounter(const std::vector<CodePoint>& text, std::size_t at, std::size_t& length) {
  const Counter* best = nullptr;
  length = 0;
  for (const Counter& counter : kCounters) {
    // Counts the leading code points that agree with this row. The row's terminator is tested
    // first, so the walk ends there and never reads beyond the surface. Values are compared
    // exactly, so case matters: mL and ml both have rows, ML has none.
    std::size_t n = 0;
    while (counter.surface[n] != 0 && at + n < text.size() && text[at + n].value == counter.surface[n]) ++n;
    // Reaching the terminator means the whole surface was found, not just a part: for 5km the row
    // kg stops at n = 1 and is passed over. Because only a longer match replaces the best one, the
    // order of the rows does not matter: in 年代 the row 年 gives length 1, then 年代 gives 2 and wins.
    if (counter.surface[n] == 0 && n > length) {
      best = &counter;
      length = n;
    }
  }
  // A latin unit only counts when no letter follows it (5m, not 5min).
  const char32_t first = best != nullptr ? best->surface[0] : 0;
  // Only the first character of the surface decides whether the test applies, so °C, which begins
  // with a sign, is exempt, as are kana and kanji counters. At the end of the text there is no
  // next character and the match stands.
  if (((first >= U'a' && first <= U'z') || (first >= U'A' && first <= U'Z')) && at + length < text.size()) {
    const char32_t next = text[at + length].value;
    // Digits and signs do not count as letters, so the m of 5m/s is still accepted, while in 5min
    // the i after m rejects it.
    if ((next >= U'a' && next <= U'z') || (next >= U'A' && next <= U'Z')) {
      length = 0;
      // Gives up altogether rather than trying a shorter row: in m2a the longest match is m2, the
      // a after it rejects that, and m alone is not considered.
      return nullptr;
    }
  }
  return best;
}

// Unlike MatchCounter, compares the whole string, so neither a prefix nor trailing text is
// accepted: 年代 finds its own row and not 年, and 5m finds nothing because the number must already
// be removed. No letter test is needed, as nothing can follow the surface. An empty string gives
// null, since no row has an empty surface.
const Counter* FindCounter(const std::u32string& surface) {
  for (const Counter& counter : kCounters) {
    // The loop variable must stay a reference: the address returned is that of the table's row,
    // which outlives the call, where a copy would not.
    if (surface == counter.surface) return &counter;
  }
  return nullptr;
}

}  // namespace frontend
}  // namespace velmora2

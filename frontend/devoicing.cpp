// Vowel devoicing: which morae of a line the engine is to devoice.
#include "frontend/devoicing.h"

#include <cstddef>

namespace velmora2 {
namespace frontend {
namespace {

// The morae that may be devoiced (their katakana, which the notation also
// has in an explicitly devoiced form).
bool IsCandidate(const std::u32string& mora) {
  static const char32_t* const kCandidates[] = {U"キ",  U"ク",  U"ス", U"スィ", U"ティ", U"トゥ",
                                                U"ヒ",  U"フ",  U"ピ", U"プ",   U"シ",   U"シュ",
                                                U"チ",  U"チュ", U"ツ", U"ツィ", U"フィ"};
  for (const char32_t* candidate : kCandidates) {
    if (mora == candidate) return true;
  }
  return false;
}

// The rows whose consonant the engine takes as voiceless: k, ky, t, ts,
// ty, ch, p, py and h (not hy, f, s or sh).
bool EngineVoiceless(const std::u32string& mora) {
  if (mora.empty()) return false;
  const char32_t first = mora[0];
  const bool small = mora.size() > 1;
  if (std::u32string(U"カキクケコタテトツチパピプペポ").find(first) != std::u32string::npos) return true;
  if (std::u32string(U"ハヘホ").find(first) != std::u32string::npos) return true;
  return first == U'ヒ' && !small;
}

// The rows whose consonant speakers take as voiceless: the engine's and s,
// sh, f and hy.
bool UsualVoiceless(const std::u32string& mora) {
  if (EngineVoiceless(mora)) return true;
  if (mora.empty()) return false;
  return std::u32string(U"サスセソシフヒ").find(mora[0]) != std::u32string::npos;
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// What follows the item at i as the engine looks at it: the index of the
// item right after it, and of the first mora or tag after any marks.
std::size_t NextSound(const std::vector<LineItem>& items, std::size_t i) {
  for (std::size_t j = i + 1; j < items.size(); ++j) {
    if (items[j].kind == LineItem::kMora || items[j].kind == LineItem::kTag) return j;
  }
  return kNone;
}

}  // namespace

std::vector<Spelling> SpellForDevoicing(const std::vector<LineItem>& items) {
  const std::size_t n = items.size();
  std::vector<Spelling> spelling(n, Spelling::kHiragana);
  // The rule's decision for every candidate, left to right: devoiced[i].
  // previous: whether the mora before (not counting accent marks) is
  // devoiced; morae and accent as the engine counts them in a phrase.
  std::vector<bool> devoiced(n, false);
  std::vector<bool> decided(n, false);
  std::vector<bool> previousDevoiced(n, false);
  std::vector<bool> sentenceEndAllowed(n, false);
  bool previous = false;
  int morae = 0;
  int accent = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const LineItem& item = items[i];
    if (item.kind == LineItem::kAccent) {
      accent = morae;
      continue;
    }
    if (item.kind != LineItem::kMora && item.kind != LineItem::kTag) {
      previous = false;
      morae = 0;
      accent = 0;
      continue;
    }
    if (item.kind == LineItem::kTag) {
      // The tag's morae are the engine's: what follows it is left to it.
      previous = false;
      ++morae;
      continue;
    }
    previousDevoiced[i] = previous;
    sentenceEndAllowed[i] = morae != 0 && accent != 0;
    bool result = false;
    if (IsCandidate(item.mora) && !previous) {
      const LineItem::Kind after = i + 1 < n ? items[i + 1].kind : LineItem::kBoundary;
      if (i + 1 < n && after == LineItem::kAccent) {
        // The accent nucleus keeps its voice, which carries the fall.
        result = false;
      } else if (i + 1 < n && after == LineItem::kComma) {
        result = false;
      } else if (i + 1 < n && after == LineItem::kSentenceEnd) {
        result = sentenceEndAllowed[i];
      } else {
        const std::size_t next = NextSound(items, i);
        result = next != kNone && items[next].kind == LineItem::kMora && UsualVoiceless(items[next].mora);
      }
      decided[i] = true;
    }
    devoiced[i] = result;
    previous = result;
    ++morae;
  }
  // Right to left, so that each candidate sees how the mora after it is
  // written: where the engine, reading the line as written, would decide
  // otherwise than the rule, the candidate is written in katakana.
  for (std::size_t k = n; k-- > 0;) {
    if (!decided[k]) continue;
    const LineItem::Kind after = k + 1 < n ? items[k + 1].kind : LineItem::kBoundary;
    const std::size_t next = NextSound(items, k);
    // Candidates next to a number tag are left to the engine.
    if ((k > 0 && items[k - 1].kind == LineItem::kTag) || (next != kNone && items[next].kind == LineItem::kTag)) {
      continue;
    }
    bool engine = false;
    if (previousDevoiced[k]) {
      engine = false;
    } else if (k + 1 < n && after == LineItem::kComma) {
      engine = false;
    } else if (k + 1 < n && after == LineItem::kSentenceEnd) {
      engine = sentenceEndAllowed[k];
    } else {
      engine = next != kNone && spelling[next] != Spelling::kDevoicedKatakana && EngineVoiceless(items[next].mora);
    }
    if (engine != devoiced[k]) spelling[k] = devoiced[k] ? Spelling::kDevoicedKatakana : Spelling::kKatakana;
  }
  return spelling;
}

}  // namespace frontend
}  // namespace velmora2

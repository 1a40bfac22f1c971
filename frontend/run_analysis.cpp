// Analysing one run of text with MeCab (see run_analysis.h).
#include "frontend/run_analysis.h"

#include <algorithm>
#include <cstdlib>

#include "frontend/context_readings.h"
#include "frontend/kana.h"
#include "frontend/latin.h"
#include "frontend/numbers.h"
#include "frontend/text_reader.h"
#include "include/velmora2_frontend.h"

namespace velmora2 {
namespace frontend {
namespace {

// Dictionary feature fields.
constexpr std::size_t kPos = 0;
constexpr std::size_t kPos1 = 1;
constexpr std::size_t kPos2 = 2;
constexpr std::size_t kConjugationType = 4;
constexpr std::size_t kPronunciation = 8;
constexpr std::size_t kAccent = 9;
constexpr std::size_t kRule = 10;

// A missing column reads as "*", the same mark the tests below take for an unset value, so a short
// feature list needs no check of its own.
std::string Field(const std::vector<std::string>& features, std::size_t i) {
  return i < features.size() ? features[i] : std::string("*");
}

// Hiragana is folded to katakana before the test, so both scripts pass. Empty text is refused,
// which also covers a pronunciation field with nothing in it.
bool AllKana(const std::u32string& text) {
  if (text.empty()) return false;
  for (char32_t c : text) {
    if (!IsKatakana(ToKatakana(c))) return false;
  }
  return true;
}

bool AnyLatin(const std::u32string& text) {
  return std::any_of(text.begin(), text.end(), IsLatinLetter);
}

// What the analysis gets: ASCII letters and digits in their full-width
// forms, which the dictionary lists.
char32_t ForAnalysis(char32_t c) {
  // Adding 0xFEE0 takes 'A' (0x41) to 'Ａ' (0xFF21). One code point stays one code point, so
  // indexes into the run still hold.
  if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')) return c + 0xFEE0;
  return c;
}

// The range [first, last) must hold at least one code point, since its end is read from run[last -
// 1]. The text is rebuilt from the run itself, not from the full-width forms sent to the analysis.
void Drop(const std::vector<CodePoint>& run, std::size_t first, std::size_t last, Warnings& warnings) {
  Warning warning;
  warning.kind = VELMORA2_WARNING_DROPPED;
  warning.begin = run[first].begin;
  warning.end = run[last - 1].end;
  for (std::size_t i = first; i < last; ++i) AppendUtf8(run[i].value, warning.text);
  warning.message = "dropped \"" + warning.text + "\" (no reading)";
  warnings.push_back(warning);
}

void WarnRespelled(const Word& word, Warnings& warnings) {
  Warning warning;
  warning.kind = VELMORA2_WARNING_RESPELLED;
  warning.begin = word.begin;
  warning.end = word.end;
  warning.text = word.surface;
  std::u32string said;
  for (const auto& mora : word.morae) said += mora;
  warning.message = "respelled \"" + word.surface + "\" as " + ToUtf8(said);
  warnings.push_back(warning);
}

}  // namespace

bool IsJapaneseQuote(char32_t c) { return c == U'「' || c == U'」' || c == U'『' || c == U'』'; }

// Appends to `words`, which may already hold earlier runs. User words and context readings become
// byte-range tokens for the dictionary; the morphemes that come back are mapped to code points
// through `starts` and read one by one. An empty run succeeds with nothing added, and false means
// the dictionary analysis failed.
bool AnalyseRun(const std::vector<CodePoint>& run, const std::vector<UserSpan>& user, const Dictionary& dictionary,
                const char* lead, std::vector<Word>& words, Warnings& warnings) {
  if (run.empty()) return true;
  std::string input = lead;
  std::vector<std::size_t> starts;  // byte offset in input of each code point
  for (const CodePoint& point : run) {
    // Offsets are taken after the lead was copied in, so starts[0] is the byte length of the lead.
    // With a 3-byte lead and the run "a曲", `starts` ends up as 3, 6, 9, because the full-width ａ
    // takes 3 bytes.
    starts.push_back(input.size());
    AppendUtf8(ForAnalysis(point.value), input);
  }
  // The closing entry lets starts[last] be read for a span that reaches the end of the run.
  starts.push_back(input.size());
  std::vector<Dictionary::Token> tokens;
  for (const UserSpan& span : user) tokens.push_back(Dictionary::Token{starts[span.first], starts[span.last], "*"});
  // Words the context reads otherwise than the analysis would, where they
  // do not overlap a user dictionary word.
  std::u32string folded;
  for (const CodePoint& point : run) folded.push_back(point.value);
  for (const ReadingConstraint& constraint : ContextReadings(folded)) {
    bool overlaps = false;
    // Both ranges are half-open, so neighbours may touch: [2, 4) and [4, 6) do not overlap, since
    // 4 < 4 is false.
    for (const UserSpan& span : user) overlaps = overlaps || (constraint.first < span.last && span.first < constraint.last);
    // `tokens` also holds the context readings accepted so far, so of two that overlap the earlier
    // one is kept.
    for (const Dictionary::Token& token : tokens) {
      overlaps = overlaps || (starts[constraint.first] < token.end && token.begin < starts[constraint.last]);
    }
    if (!overlaps) tokens.push_back(Dictionary::Token{starts[constraint.first], starts[constraint.last], constraint.feature});
  }
  std::vector<Morpheme> morphemes;
  if (!dictionary.Analyse(input, tokens, morphemes)) return false;
  // The passes at the end start here, so words of earlier runs are left out of them.
  const std::size_t firstNew = words.size();
  // Runs parallel to `words`: each push to one below is paired with a push to the other, and a new
  // branch must do the same.
  std::vector<bool> spelled(words.size(), false);  // words spelled by their letters
  for (const Morpheme& morpheme : morphemes) {
    if (morpheme.begin < starts[0]) continue;  // the numeral put in front
    // Turns byte offsets back into code point indexes. With starts 3, 6, 9, a morpheme over bytes
    // 6 to 9 gives first 1 and last 2.
    const std::size_t first =
        static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), morpheme.begin) - starts.begin());
    std::size_t last =
        static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), morpheme.end) - starts.begin());
    // A morpheme that covers no code point of the run would make run[last - 1] the wrong place.
    if (last <= first) continue;
    Word word;
    word.begin = run[first].begin;
    word.end = run[last - 1].end;
    std::u32string surface;
    for (std::size_t i = first; i < last; ++i) surface.push_back(run[i].value);
    word.surface = ToUtf8(surface);
    const UserEntry* entry = nullptr;
    for (const UserSpan& span : user) {
      // Both ends must match; a morpheme that covers only part of a user word is read as an
      // ordinary one.
      if (span.first == first && span.last == last) entry = span.entry;
    }
    if (entry != nullptr) {
      word.pos = "名詞";
      word.pos1 = "固有名詞";
      word.morae = entry->morae;
      word.accent = entry->accent;
      word.fixed = true;
      words.push_back(word);
      spelled.push_back(false);
      continue;
    }
    word.pos = Field(morpheme.features, kPos);
    word.pos1 = Field(morpheme.features, kPos1);
    word.pos2 = Field(morpheme.features, kPos2);
    word.conjugationType = Field(morpheme.features, kConjugationType);
    const std::u32string pronunciation = ToCodePoints(Field(morpheme.features, kPronunciation));
    bool respelled = false;
    bool isSpelled = false;
    // Only the first character has to be kana; the rest is left to PronunciationMorae. "*" and an
    // empty field fall through to the spellings below.
    if (pronunciation != U"*" && AllKana(pronunciation.substr(0, 1))) {
      word.morae = PronunciationMorae(pronunciation, respelled);
      const std::string accent = Field(morpheme.features, kAccent);
      // atoi gives 0 for "*", so a word with no accent listed gets accent 0.
      word.accent = std::atoi(accent.c_str());
      word.rule = Field(morpheme.features, kRule);
      if (word.rule == "*") word.rule.clear();
    } else if (AnyLatin(surface)) {
      // An unknown latin word or acronym: its letters by name.
      SpellLetters(surface, word.morae, word.accent);
      word.pos = "名詞";
      word.pos1 = "固有名詞";
      isSpelled = true;
    } else if (AllKana(surface)) {
      // Kana the dictionary does not know are read as written.
      word.morae = PronunciationMorae(surface, respelled);
      word.pos = "名詞";
      word.pos1 = "一般";
    }
    if (word.morae.empty() && word.pos == "記号" && last == first + 1 && IsJapaneseQuote(run[first].value)) {
      // A quotation mark is not said; a quotation begins a phrase.
      const bool opening = run[first].value == U'「' || run[first].value == U'『';
      // The break goes in only after a word of this run, so an opening quote at the start of the
      // run, or right after another mark, adds none. A closing quote adds nothing.
      if (opening && words.size() > firstNew && words.back().kind == WordKind::kWord) {
        words.push_back(MarkWord(WordKind::kBreak, word.begin, word.end));
        spelled.push_back(false);
      }
      continue;
    }
    // What still has no morae is reported and leaves a soft pause in its place.
    if (word.morae.empty()) {
      Drop(run, first, last, warnings);
      words.push_back(MarkWord(WordKind::kSoftPause, word.begin, word.end));
      spelled.push_back(false);
      continue;
    }
    // Keeps the accent within the word: accent 5 on three morae becomes 3.
    word.accent = std::clamp(word.accent, 0, static_cast<int>(word.morae.size()));
    if (respelled) WarnRespelled(word, warnings);
    words.push_back(word);
    spelled.push_back(isSpelled);
  }
  // This pass gets the flags while they still line up with `words`; ReadKanjiNumerals takes none
  // and can follow.
  SpellLatinRuns(words, spelled, firstNew, warnings);
  ReadKanjiNumerals(words, firstNew);
  return true;
}

}  // namespace frontend
}  // namespace velmora2

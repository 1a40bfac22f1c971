// Accent phrases written in the notation, cut into lines one engine call takes.
#include "frontend/notation_lines.h"

#include "frontend/devoicing.h"
#include "frontend/kana.h"
#include "frontend/utf8.h"
#include "include/velmora2_frontend.h"

namespace velmora2 {
namespace frontend {
namespace {

// Turns accent phrases into notation text, packed into lines that stay within an estimated symbol
// limit. WriteLines first splits overlong breath groups by changing pauses in the caller's
// phrases, then picks where each line ends, and only then derives the spelling and the marks,
// since both depend on the final pauses. WritePhrase renders each phrase, and the mark that
// follows it is added to the line alone.
const char* MarkAfter(int pause) {
  switch (pause) {
    case VELMORA2_PAUSE_COMMA:
      return "、";
    case VELMORA2_PAUSE_PERIOD:
      return "。";
    case VELMORA2_PAUSE_QUESTION:
      return "？";
    default:
      return "/";
  }
}

// A tag takes one entry among the morae, like a mora, and is told apart by its first character.
bool IsTag(const std::u32string& item) { return !item.empty() && item[0] == U'<'; }

}  // namespace

std::string PhraseNotation(const Phrase& phrase) {
  WrittenPhrase written = WritePhrase(phrase, std::vector<Spelling>(phrase.morae.size(), Spelling::kHiragana));
  return written.notation;
}

// `spelling` needs an entry for each item of phrase.morae, though a tag's entry is ignored. The
// accent counts morae from 1, so 0 writes no "'", and a phrase with a tag gets none whatever its
// accent.
WrittenPhrase WritePhrase(const Phrase& phrase, const std::vector<Spelling>& spelling) {
  WrittenPhrase written;
  for (std::size_t i = 0; i < phrase.morae.size(); ++i) {
    const std::u32string& item = phrase.morae[i];
    std::string mora;
    if (IsTag(item)) {
      mora = ToUtf8(item);
    } else if (spelling[i] == Spelling::kHiragana) {
      mora = ToUtf8(MoraToHiragana(item));
    } else {
      mora = (spelling[i] == Spelling::kDevoicedKatakana ? "_" : "") + ToUtf8(item);
    }
    written.notation += mora;
    // Stored before the "'" is added, so entries match phrase.morae one to one.
    written.morae.push_back(mora);
    if (!phrase.hasTag && phrase.accent == static_cast<int>(i) + 1) written.notation += "'";
  }
  return written;
}

std::size_t EstimatedSymbols(const Phrase& phrase) {
  std::size_t symbols = 2;  // the accent mark and the mark after the phrase
  for (const std::u32string& item : phrase.morae) {
    if (!IsTag(item)) {
      ++symbols;
      continue;
    }
    // A number tag: at most about eight symbols a digit, and its counter's
    // kana.
    for (char32_t c : item) {
      // "<NUMK VAL=12 COUNTER=じ>" counts 8 + 8 + 1 = 17; the tag's Latin letters and signs add
      // nothing.
      if (c >= U'0' && c <= U'9') {
        symbols += 8;
      } else if (c >= 0x3040) {
        ++symbols;
      }
    }
  }
  return symbols;
}

NotationLines WriteLines(std::vector<Phrase>& phrases, Warnings& warnings) {
  NotationLines out;
  // Breath groups: a run of phrases too long for one becomes two.
  std::size_t groupMorae = 0;
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    const std::size_t morae = EstimatedSymbols(phrases[i]);
    // With 200 counted and 150 to come, 350 exceeds 320, so the pause goes before this phrase and
    // the count restarts at 150. A single phrase over the limit stays whole.
    if (groupMorae + morae > kMaxGroupMorae && i > 0 && phrases[i - 1].pause == VELMORA2_PAUSE_NONE) {
      phrases[i - 1].pause = VELMORA2_PAUSE_COMMA;
      warnings.push_back(Warning{VELMORA2_WARNING_CUT, phrases[i].begin, phrases[i].end, std::string(),
                                 "a breath group too long for the engine was cut with a pause"});
      groupMorae = 0;
    }
    groupMorae += morae;
    if (phrases[i].pause != VELMORA2_PAUSE_NONE) groupMorae = 0;
  }
  // Lines.
  std::size_t start = 0;
  while (start < phrases.size()) {
    std::size_t symbols = 0;
    std::size_t end = start;
    std::size_t lastSentenceEnd = 0;
    std::size_t lastPause = 0;
    while (end < phrases.size()) {
      const std::size_t more = EstimatedSymbols(phrases[end]);
      // The first phrase is taken whatever its size, so every line advances `start` and the loop
      // ends.
      if (symbols + more > kMaxLineSymbols && end > start) break;
      symbols += more;
      if (phrases[end].pause == VELMORA2_PAUSE_PERIOD || phrases[end].pause == VELMORA2_PAUSE_QUESTION) {
        lastSentenceEnd = end + 1;
      }
      if (phrases[end].pause != VELMORA2_PAUSE_NONE) lastPause = end + 1;
      ++end;
    }
    // Phrases are left over, so the line backs up to its last sentence end, without a warning.
    if (end < phrases.size()) {
      if (lastSentenceEnd > start) {
        end = lastSentenceEnd;
      } else {
        // With no pause either, the cut stays before the phrase that did not fit. `end` remains a
        // valid index, and the warning names the phrase that opens the next line.
        if (lastPause > start) end = lastPause;
        warnings.push_back(Warning{VELMORA2_WARNING_CUT, phrases[end].begin, phrases[end].end, std::string(),
                                   "a sentence too long for one engine call was cut into two lines"});
      }
    }
    // The line ends with a sentence end even where the text had none.
    if (phrases[end - 1].pause != VELMORA2_PAUSE_QUESTION) phrases[end - 1].pause = VELMORA2_PAUSE_PERIOD;
    // The line's morae and marks, for the devoicing.
    std::vector<LineItem> items;
    for (std::size_t i = start; i < end; ++i) {
      const Phrase& phrase = phrases[i];
      for (std::size_t k = 0; k < phrase.morae.size(); ++k) {
        items.push_back(LineItem{IsTag(phrase.morae[k]) ? LineItem::kTag : LineItem::kMora, phrase.morae[k]});
        if (!phrase.hasTag && phrase.accent == static_cast<int>(k) + 1) items.push_back(LineItem{LineItem::kAccent, {}});
      }
      const LineItem::Kind mark = phrase.pause == VELMORA2_PAUSE_NONE    ? LineItem::kBoundary
                                  : phrase.pause == VELMORA2_PAUSE_COMMA ? LineItem::kComma
                                                                         : LineItem::kSentenceEnd;
      items.push_back(LineItem{mark, {}});
    }
    const std::vector<Spelling> spelling = SpellForDevoicing(items);
    std::string line;
    // Walks `spelling` in step with `items`, skipping accents and marks: three morae with accent 1
    // use entries 0, 2 and 3 and skip 1 and 4. A change to how items are pushed must be mirrored
    // here.
    std::size_t item = 0;
    for (std::size_t i = start; i < end; ++i) {
      const Phrase& phrase = phrases[i];
      std::vector<Spelling> morae;
      for (std::size_t k = 0; k < phrase.morae.size(); ++k) {
        morae.push_back(spelling[item++]);
        if (!phrase.hasTag && phrase.accent == static_cast<int>(k) + 1) ++item;
      }
      ++item;  // the mark after the phrase
      WrittenPhrase written = WritePhrase(phrase, morae);
      // The index this line will get, as it is pushed only after its phrases.
      written.line = out.lines.size();
      line += written.notation;
      line += MarkAfter(phrase.pause);
      out.phrases.push_back(written);
    }
    out.lines.push_back(line);
    start = end;
  }
  return out;
}

}  // namespace frontend
}  // namespace velmora2

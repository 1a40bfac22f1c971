#include "frontend/notation_lines.h"

#include "frontend/kana.h"
#include "frontend/utf8.h"
#include "include/velmora2_frontend.h"

namespace velmora2 {
namespace frontend {
namespace {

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

bool IsTag(const std::u32string& item) { return !item.empty() && item[0] == U'<'; }

}  // namespace

std::string PhraseNotation(const Phrase& phrase) {
  std::string out;
  for (std::size_t i = 0; i < phrase.morae.size(); ++i) {
    const std::u32string& item = phrase.morae[i];
    out += IsTag(item) ? ToUtf8(item) : ToUtf8(MoraToHiragana(item));
    if (!phrase.hasTag && phrase.accent == static_cast<int>(i) + 1) out += "'";
  }
  return out;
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
      if (symbols + more > kMaxLineSymbols && end > start) break;
      symbols += more;
      if (phrases[end].pause == VELMORA2_PAUSE_PERIOD || phrases[end].pause == VELMORA2_PAUSE_QUESTION) {
        lastSentenceEnd = end + 1;
      }
      if (phrases[end].pause != VELMORA2_PAUSE_NONE) lastPause = end + 1;
      ++end;
    }
    if (end < phrases.size()) {
      if (lastSentenceEnd > start) {
        end = lastSentenceEnd;
      } else {
        if (lastPause > start) end = lastPause;
        warnings.push_back(Warning{VELMORA2_WARNING_CUT, phrases[end].begin, phrases[end].end, std::string(),
                                   "a sentence too long for one engine call was cut into two lines"});
      }
    }
    std::string line;
    for (std::size_t i = start; i < end; ++i) {
      WrittenPhrase written{out.lines.size(), PhraseNotation(phrases[i])};
      line += written.notation;
      out.phrases.push_back(written);
      // The line ends with a sentence end even where the text had none.
      if (i + 1 == end && phrases[i].pause != VELMORA2_PAUSE_QUESTION) phrases[i].pause = VELMORA2_PAUSE_PERIOD;
      line += MarkAfter(phrases[i].pause);
    }
    out.lines.push_back(line);
    start = end;
  }
  return out;
}

}  // namespace frontend
}  // namespace velmora2

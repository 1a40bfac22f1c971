// Folded text read into words: pauses, number tags, user words, the analysis.
#include "frontend/text_reader.h"

#include <algorithm>
#include <cstdlib>

#include "frontend/kana.h"
#include "frontend/latin.h"
#include "frontend/numbers.h"
#include "frontend/punctuation.h"
#include "frontend/run_analysis.h"
#include "frontend/symbols.h"
#include "include/velmora2_frontend.h"

namespace velmora2 {
namespace frontend {
namespace {

// The article "a" as a prefix of the word after it (a pen: アペ'ン).
Word ArticleWord(const CodePoint& point) {
  Word word;
  word.pos = "接頭詞";
  word.pos1 = "名詞接続";
  word.surface = "a";
  word.morae.push_back(U"ア");
  word.begin = point.begin;
  word.end = point.end;
  return word;
}

// The most code points analysed in one piece: a longer run without a
// break is cut, where the script changes within kRunCutSearch more code
// points, else there.
constexpr std::size_t kMaxRunLength = 1024;
constexpr std::size_t kRunCutSearch = 32;

// The script of a character, for choosing where to cut a long run:
// 0 other, 1 hiragana, 2 katakana, 3 kanji, 4 latin letters.
int ScriptOf(char32_t c) {
  if (c >= U'ぁ' && c <= U'ゖ') return 1;
  if ((c >= U'ァ' && c <= U'ヺ') || c == U'ー') return 2;
  if ((c >= 0x4E00 && c <= 0x9FFF) || c == U'々') return 3;
  if (IsLatinLetter(c)) return 4;
  return 0;
}

}  // namespace

std::vector<std::u32string> PronunciationMorae(const std::u32string& pronunciation, bool& respelled) {
  std::u32string kana;
  for (char32_t c : pronunciation) {
    if (c == U'’' || c == U'\'') continue;
    // The particle を is said オ.
    kana.push_back(c == U'ヲ' || c == U'を' ? U'オ' : c);
  }
  std::vector<std::u32string> morae;
  SplitMorae(kana, morae, respelled);
  return morae;
}

bool ReadWords(const std::vector<CodePoint>& text, const Dictionary& dictionary, const UserDictionary& user,
               std::vector<Word>& words, Warnings& warnings) {
  std::vector<CodePoint> run;
  std::vector<UserSpan> userSpans;
  NumberContext numbers;
  const char* lead = "";  // what the next run is analysed after
  auto flush = [&]() {
    const bool ok = AnalyseRun(run, userSpans, dictionary, lead, words, warnings);
    run.clear();
    userSpans.clear();
    lead = "";
    return ok;
  };
  auto pushPause = [&](int pause, const CodePoint& point) {
    if (!words.empty() && words.back().kind == WordKind::kPause) {
      // A run of marks keeps its strongest: a sentence end over a comma.
      if (pause > words.back().pause) words.back().pause = pause;
      words.back().end = point.end;
      return;
    }
    words.push_back(MarkWord(WordKind::kPause, point.begin, point.end, pause));
  };
  bool cutWarned = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const CodePoint& point = text[i];
    if (run.size() >= kMaxRunLength &&
        (run.size() >= kMaxRunLength + kRunCutSearch || ScriptOf(run.back().value) != ScriptOf(point.value))) {
      // A text without breaks is analysed in pieces, cut where the script
      // changes if it does soon, so that the analysis stays small.
      if (!cutWarned) {
        warnings.push_back(Warning{VELMORA2_WARNING_CUT, point.begin, point.end, std::string(),
                                   "a text without breaks was cut into pieces for the analysis"});
        cutWarned = true;
      }
      if (!flush()) return false;
    }
    const UserEntry* entry = nullptr;
    const std::size_t userLength = user.Match(text, i, entry);
    if (userLength > 0) {
      userSpans.push_back(UserSpan{run.size(), run.size() + userLength, entry});
      run.insert(run.end(), text.begin() + static_cast<std::ptrdiff_t>(i),
                 text.begin() + static_cast<std::ptrdiff_t>(i + userLength));
      i += userLength;
      continue;
    }
    if (IsAbbreviationDot(text, i)) {
      ++i;
      continue;
    }
    if (IsArticleA(text, i)) {
      // Said with the word after it: the space after the article is no break.
      if (!flush()) return false;
      words.push_back(ArticleWord(point));
      i += 2;
      continue;
    }
    if (const UserEntry* sign = LatinSignAt(text, i)) {
      userSpans.push_back(UserSpan{run.size(), run.size() + 1, sign});
      run.push_back(point);
      ++i;
      continue;
    }
    std::vector<Word> numberWords;
    const std::size_t numberLength = ReadNumber(text, i, numbers, numberWords, warnings);
    if (numberLength > 0) {
      if (!flush()) return false;
      words.insert(words.end(), numberWords.begin(), numberWords.end());
      // ０, or ０個 after a number that ended in its counter.
      const char32_t last = text[i + numberLength - 1].value;
      lead = last >= U'0' && last <= U'9' ? "\xef\xbc\x90" : "\xef\xbc\x90\xe5\x80\x8b";
      i += numberLength;
      continue;
    }
    // A day of the month ends the words: a tag with にち or the kana of a
    // day read in full (ついたち, みっか).
    const bool afterDate = run.empty() && i > 0 && text[i - 1].value == U'日' && !words.empty() &&
                           (words.back().kind == WordKind::kNumberTag || words.back().pos1 == "数");
    std::vector<Word> symbolWords;
    if (const std::size_t symbolLength = ReadSymbol(text, i, afterDate, symbolWords)) {
      if (!flush()) return false;
      for (const Word& word : symbolWords) {
        if (word.kind == WordKind::kPause) {
          pushPause(word.pause, point);
        } else {
          words.push_back(word);
        }
      }
      i += symbolLength;
      continue;
    }
    const PunctuationRole role = RoleOf(point.value);
    if (role == PunctuationRole::kNone) {
      // A wave dash after kana lengthens it, as in ね～.
      if ((point.value == U'～' || point.value == U'〜' || point.value == U'~') && !run.empty() &&
          IsKatakana(ToKatakana(run.back().value))) {
        run.push_back(CodePoint{U'ー', point.begin, point.end});
      } else if (point.value == U'～' || point.value == U'〜' || point.value == U'~') {
        if (!flush()) return false;
      } else {
        run.push_back(point);
      }
      ++i;
      continue;
    }
    if (role == PunctuationRole::kQuote) {
      // Japanese quotation marks stay in the analysed run, where they part
      // the words (「うん」か「ううん」 is うん, か, ううん, not うんかううん),
      // and are not said: a particle after one joins the phrase before it.
      if (IsJapaneseQuote(point.value)) run.push_back(point);
      ++i;
      continue;
    }
    if (!flush()) return false;
    const bool atSentenceStart = words.empty() || words.back().kind == WordKind::kPause;
    switch (role) {
      case PunctuationRole::kComma:
        pushPause(VELMORA2_PAUSE_COMMA, point);
        break;
      case PunctuationRole::kPeriod:
        pushPause(VELMORA2_PAUSE_PERIOD, point);
        break;
      case PunctuationRole::kQuestion:
        pushPause(VELMORA2_PAUSE_QUESTION, point);
        break;
      case PunctuationRole::kOpening:
        if (!atSentenceStart) pushPause(VELMORA2_PAUSE_COMMA, point);
        break;
      case PunctuationRole::kClosing: {
        // A pause after the bracket unless the text ends or a pause comes.
        std::size_t next = i + 1;
        while (next < text.size() && RoleOf(text[next].value) == PunctuationRole::kBreak) ++next;
        const PunctuationRole after = next < text.size() ? RoleOf(text[next].value) : PunctuationRole::kPeriod;
        // A particle or copula after the bracket is said with the words in
        // it (（試作品）は: しさく'ひんわ), without a pause.
        static const std::u32string kParticleStarts = U"はがをにのでともへやかまだ";
        const bool kanaFollows = next < text.size() && kParticleStarts.find(text[next].value) != std::u32string::npos;
        if ((after == PunctuationRole::kNone && !kanaFollows) || after == PunctuationRole::kOpening) {
          pushPause(VELMORA2_PAUSE_COMMA, point);
        }
        break;
      }
      case PunctuationRole::kLineBreak:
        if (!atSentenceStart) pushPause(VELMORA2_PAUSE_PERIOD, point);
        break;
      case PunctuationRole::kBreak:
        if (!words.empty() && (words.back().kind == WordKind::kWord || words.back().kind == WordKind::kNumberTag)) {
          words.push_back(MarkWord(WordKind::kBreak, point.begin, point.end));
        }
        break;
      case PunctuationRole::kNone:
      case PunctuationRole::kQuote:
        break;
    }
    ++i;
  }
  return flush();
}

}  // namespace frontend
}  // namespace velmora2

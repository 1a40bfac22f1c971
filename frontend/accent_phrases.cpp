// Accent phrases: words joined into phrases, and each phrase's accent nucleus.
#include "frontend/accent_phrases.h"

#include <algorithm>
#include <cstdlib>

#include "include/velmora2_frontend.h"

namespace velmora2 {
namespace frontend {
namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The number after the rule letter and the offset after "@" of one rule
// such as "F2@1" or "C3"; false when it is not of that letter.
bool ParseRule(const std::string& rule, char letter, int& type, int& offset) {
  if (rule.size() < 2 || rule[0] != letter) return false;
  type = std::atoi(rule.c_str() + 1);
  offset = 0;
  const std::size_t at = rule.find('@');
  if (at != std::string::npos) offset = std::atoi(rule.c_str() + at + 1);
  return true;
}

// The F rule of a particle or auxiliary for the part of speech before it,
// from a list such as "名詞%F1/動詞%F2@0"; empty when none is listed.
std::string RuleFor(const std::string& rules, const std::string& pos) {
  std::size_t start = 0;
  while (start < rules.size()) {
    std::size_t end = rules.find('/', start);
    if (end == std::string::npos) end = rules.size();
    const std::string entry = rules.substr(start, end - start);
    const std::size_t percent = entry.find('%');
    if (percent != std::string::npos && entry.substr(0, percent) == pos) return entry.substr(percent + 1);
    start = end + 1;
  }
  return std::string();
}

// Whether a katakana mora ends in the vowel o (コ, ショ, ...).
bool IsORowMora(const std::u32string& mora) {
  static const std::u32string kORow = U"オォコゴソゾトドノホボポモヨョロヲ";
  return !mora.empty() && kORow.find(mora.back()) != std::u32string::npos;
}

bool IsSpecialMora(const std::u32string& mora) { return mora == U"ン" || mora == U"ッ" || mora == U"ー"; }

// A long compound is said in parts, each ending in its suffix: after a
// suffix such as 省, 局, 所 or 症 that closes a part of a few morae, the
// next noun begins a phrase (国土交通省道路局/企画課, 新型感染症/対策本部会議).
constexpr std::size_t kCompoundPartMorae = 5;

bool EndsCompoundPart(const Word& previous, const Word& next, std::size_t morae) {
  return previous.pos == "名詞" && previous.pos1 == "接尾" && previous.pos2 == "一般" && next.pos == "名詞" &&
         next.pos1 != "接尾" && next.pos1 != "数" && next.pos1 != "非自立" && morae >= kCompoundPartMorae;
}

// Cuts every phrase of more than kMaxWordPhraseMorae morae (one long word)
// into phrases of at most that many, none starting with a special mora; the
// nucleus stays in the piece it falls in, the pause after the phrase goes
// after its last piece.
void CutLongPhrases(std::vector<Phrase>& phrases, Warnings& warnings) {
  std::vector<Phrase> out;
  for (Phrase& phrase : phrases) {
    if (phrase.morae.size() <= kMaxWordPhraseMorae || phrase.hasTag) {
      out.push_back(std::move(phrase));
      continue;
    }
    warnings.push_back(Warning{VELMORA2_WARNING_CUT, phrase.begin, phrase.end, std::string(),
                               "a word too long for one phrase was cut into phrases"});
    std::size_t start = 0;
    while (start < phrase.morae.size()) {
      std::size_t stop = std::min(phrase.morae.size(), start + kMaxWordPhraseMorae);
      while (stop < phrase.morae.size() && stop > start + 1 && IsSpecialMora(phrase.morae[stop])) --stop;
      Phrase piece;
      piece.morae.assign(phrase.morae.begin() + static_cast<std::ptrdiff_t>(start),
                         phrase.morae.begin() + static_cast<std::ptrdiff_t>(stop));
      const int accent = phrase.accent - static_cast<int>(start);
      piece.accent = accent >= 1 && accent <= static_cast<int>(piece.morae.size()) ? accent : 0;
      piece.pause = stop == phrase.morae.size() ? phrase.pause : VELMORA2_PAUSE_NONE;
      piece.begin = phrase.begin;
      piece.end = phrase.end;
      out.push_back(std::move(piece));
      start = stop;
    }
  }
  phrases = std::move(out);
}

}  // namespace

bool JoinsPhrase(const Word& previous, const Word& next) {
  if (next.fixed) return false;
  // A number begins a phrase of its own (the engine's number reading joins
  // and accents within the phrase it is in); of the prefixes only 第 and
  // the like join it, not 約.
  if ((next.kind == WordKind::kNumberTag || next.pos1 == "数") &&
      !(previous.pos == "接頭詞" && previous.surface != "約")) {
    return false;
  }
  // A noun after a number tag (3番/ホール) begins a phrase too; suffixes
  // and particles go with the number.
  // So does one after a number written in kana (1.2%/上昇, みっか/金曜日):
  // a number word with no combination rule of the dictionary.
  const bool number = previous.kind == WordKind::kNumberTag || (previous.pos1 == "数" && previous.rule.empty());
  if (number && next.pos == "名詞" && next.pos1 != "接尾" && next.pos1 != "非自立") {
    return false;
  }
  if (next.pos == "助詞" || next.pos == "助動詞") return true;
  if (previous.pos == "接頭詞") return true;
  // A dependent noun (こと, ため, の of のです, まま) begins a phrase of its
  // own; ん of んです is said with the word before it.
  if (next.pos == "名詞" && next.pos1 == "非自立") return next.surface == "ん";
  if (next.pos == "名詞" && next.pos1 == "接尾") return true;
  // A dependent verb or adjective straight after a verb joins it (聞いてる,
  // 行きなさい); after the particle て or ば it is a phrase of its own
  // (見て/いる, 待って/ください, 乗れば/いい), and so is the verb する after
  // its noun (散歩/する).
  if (next.pos == "動詞" && next.pos1 == "接尾") return true;
  if ((next.pos == "動詞" || next.pos == "形容詞") && next.pos1 == "非自立") {
    return previous.pos == "動詞" || previous.pos == "形容詞";
  }
  if (previous.fixed) return false;
  // An unaccented adverbial form is said with the verb after it (暗くなる);
  // an accented one keeps its nucleus in a phrase of its own (詳し'く/調べる).
  if (previous.pos == "形容詞" && previous.accent == 0 && next.pos == "動詞" && next.pos1 == "自立" &&
      !previous.morae.empty() && previous.morae.back() == U"ク") {
    return true;
  }
  // A drawn-out cry written as repeats (ああああ) is one phrase.
  if (previous.pos == "感動詞" && next.pos == "感動詞" && previous.surface == next.surface) return true;
  if (next.pos == "名詞" && previous.pos == "名詞") {
    // Compounds join, except: a noun that can stand as an adverb (時間,
    // 結局) is a phrase of its own after or before other nouns; a family
    // name and the given name or title after it are two phrases (山田/太郎,
    // 佐藤/先生); a suffix does not take a further noun (番/ホール).
    if (next.pos1 == "副詞可能" && previous.pos1 != "数") return false;
    // A number begins a phrase after a noun (大人/千五百円, 時速/百キロ).
    if (next.pos1 == "数" && previous.pos1 != "数") return false;
    if (previous.pos1 == "副詞可能" || previous.pos1 == "非自立") return false;
    if (previous.pos2 == "人名" && next.pos1 != "接尾") return false;
    // Each part of an address is a phrase: after 都道府県 and 市区町村 the
    // next place name begins one (京都府/京都市/左京区/吉田).
    if (previous.pos1 == "接尾" && previous.pos2 == "地域" && next.pos1 != "接尾") return false;
    // A noun with the honorific お or ご grown into it begins a phrase, as
    // the prefix does (長い間/お世話に).
    if (next.surface.rfind("お", 0) == 0 || next.surface.rfind("ご", 0) == 0) return false;
    if (previous.pos1 == "接尾" && (previous.pos2 == "助数詞" || previous.pos2 == "特殊") && next.pos1 != "接尾" &&
        next.pos1 != "数") {
      return false;
    }
    return true;
  }
  return false;
}

int CombineAccent(int accent, int morae, const Word& next, const Word& previous, const Word& content) {
  const int nextMorae = static_cast<int>(next.morae.size());
  int type = 0;
  int offset = 0;
  int result = accent;
  int prefixType = 0;
  if (previous.pos == "接頭詞") ParseRule(previous.rule, 'P', prefixType, offset);
  if (prefixType == 2) {
    // 第 and 約 (P2) put the nucleus on the word's first mora.
    result = morae + 1;
  } else if (prefixType == 4) {
    result = 0;
  } else if (previous.pos == "接頭詞" && (previous.rule.empty() || !(next.pos == "名詞" && ParseRule(next.rule, 'C', type, offset)))) {
    // Other prefixes before a word without a compound rule, and a prefix
    // without a rule of its own (the article a), keep its nucleus.
    result = next.accent == 0 ? 0 : morae + next.accent;
  } else if (next.pos == "名詞" && ParseRule(next.rule, 'C', type, offset)) {
    // Compounds, and ご and お (P1) before a noun: the later noun's rule
    // decides (お電話: C2, the noun's first mora).
    // Compounds: the later noun's rule decides.
    switch (type) {
      case 1:
        // An unaccented suffix after a verb or adjective stem keeps the
        // stem's nucleus (楽しそう: たのし'そー).
        if (next.accent == 0 && (previous.pos == "動詞" || previous.pos == "形容詞")) break;
        result = next.accent == 0 ? 0 : morae + next.accent;
        break;
      case 2:
        result = morae + 1;
        break;
      case 3:
        result = morae;
        break;
      case 4:
        result = 0;
        break;
      default:
        break;
    }
  } else if (next.rule.find('%') != std::string::npos || StartsWith(next.rule, "F")) {
    std::string rule = next.rule.find('%') != std::string::npos ? RuleFor(next.rule, previous.pos) : next.rule;
    // An auxiliary after an auxiliary takes its rule for the word the chain
    // began with (おはようございます: ます after ござい after an
    // interjection has none).
    if (rule.empty() && previous.pos == "助動詞") rule = RuleFor(next.rule, content.pos);
    // After an auxiliary that conjugates like a verb (ござる, ます; not the
    // copulas だ and です) the verb's rule is the fallback.
    if (rule.empty() && previous.pos == "助動詞" && previous.conjugationType != "特殊・ダ" &&
        previous.conjugationType != "特殊・デス") {
      rule = RuleFor(next.rule, "動詞");
    }
    if (rule.empty() && next.conjugationType == "特殊・デス" && accent == 0 && next.accent > 0) {
      // The forms of です with no rule for the word before them keep their
      // own nucleus after an unaccented one, as です does (学生でした:
      // がくせーで'した, 学生でしょう: がくせーで'しょー).
      result = morae + next.accent;
    } else if (ParseRule(rule, 'F', type, offset)) {
      switch (type) {
        case 2:  // moves the nucleus onto itself only after an unaccented word
          if (accent == 0) result = morae + offset;
          break;
        case 3:  // moves an accented word's nucleus onto itself
          if (accent != 0) result = morae + offset;
          break;
        case 4:  // always takes the nucleus
        case 6:
          result = morae + offset;
          break;
        case 5:  // makes the phrase unaccented
          result = 0;
          break;
        default:  // F1: keeps what came before
          break;
      }
    }
  }
  const int total = morae + nextMorae;
  if (result < 0 || result > total) result = result > total ? total : 0;
  return result;
}

std::vector<Phrase> BuildPhrases(const std::vector<Word>& words, Warnings& warnings) {
  std::vector<Phrase> phrases;
  bool open = false;
  const Word* previous = nullptr;
  const Word* content = nullptr;
  bool softPause = false;
  auto close = [&](int pause) {
    if (open) {
      phrases.back().pause = pause;
    } else if (!phrases.empty() && pause > phrases.back().pause) {
      phrases.back().pause = pause;
    }
    open = false;
    softPause = false;
    previous = nullptr;
    content = nullptr;
  };
  for (const Word& word : words) {
    if (word.kind == WordKind::kPause) {
      close(word.pause);
      continue;
    }
    if (word.kind == WordKind::kBreak) {
      close(VELMORA2_PAUSE_NONE);
      continue;
    }
    if (word.kind == WordKind::kSoftPause) {
      softPause = open;
      continue;
    }
    bool joins = open && previous != nullptr && JoinsPhrase(*previous, word);
    if (joins && EndsCompoundPart(*previous, word, phrases.back().morae.size())) joins = false;
    if (softPause && !joins) close(VELMORA2_PAUSE_COMMA);
    softPause = false;
    if (joins && phrases.back().morae.size() + word.morae.size() > kMaxPhraseMorae) {
      Warning warning{VELMORA2_WARNING_CUT, word.begin, word.end, word.surface,
                      "a phrase too long for the engine was cut before \"" + word.surface + "\""};
      warnings.push_back(warning);
      joins = false;
    }
    if (!joins) {
      phrases.emplace_back();
      Phrase& phrase = phrases.back();
      phrase.morae = word.morae;
      phrase.accent = word.accent;
      phrase.hasTag = word.kind == WordKind::kNumberTag;
      phrase.begin = word.begin;
      phrase.end = word.end;
      open = true;
    } else {
      Phrase& phrase = phrases.back();
      const int morae = static_cast<int>(phrase.morae.size());
      phrase.accent = CombineAccent(phrase.accent, morae, word, *previous, content != nullptr ? *content : *previous);
      phrase.morae.insert(phrase.morae.end(), word.morae.begin(), word.morae.end());
      // The volitional う after an o-row mora lengthens it: 行こう is イコー.
      if (word.pos == "助動詞" && word.morae.size() == 1 && word.morae[0] == U"ウ" && morae > 0 &&
          IsORowMora(phrase.morae[static_cast<std::size_t>(morae - 1)])) {
        phrase.morae[static_cast<std::size_t>(morae)].assign(1, U'ー');
      }
      phrase.hasTag = phrase.hasTag || word.kind == WordKind::kNumberTag;
      phrase.end = word.end;
    }
    previous = &word;
    if (word.pos != "助動詞") content = &word;
  }
  close(VELMORA2_PAUSE_NONE);
  CutLongPhrases(phrases, warnings);
  // The nucleus never falls on a special mora (ン, ッ, the second half of a
  // long vowel): the rules that put it there put it on the mora before.
  for (Phrase& phrase : phrases) {
    while (phrase.accent > 1 && IsSpecialMora(phrase.morae[static_cast<std::size_t>(phrase.accent - 1)])) {
      --phrase.accent;
    }
  }
  return phrases;
}

}  // namespace frontend
}  // namespace velmora2

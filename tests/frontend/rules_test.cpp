// The accent sandhi rules and the joining of words into phrases, on words
// made up for each rule.
#include <gtest/gtest.h>

#include <string>

#include "frontend/accent_phrases.h"

namespace velmora2 {
namespace frontend {
namespace {

// Sets only the part of speech, its first subdivision, the mora count, the accent and the rule. A
// test that depends on pos2, surface, conjugationType or fixed sets it on the returned word. The
// morae are all ア, so two words differ in their number of morae and not in their sound.
Word MakeWord(const char* pos, const char* pos1, int morae, int accent, const char* rule) {
  Word word;
  word.pos = pos;
  word.pos1 = pos1;
  word.morae.assign(static_cast<std::size_t>(morae), U"ア");
  word.accent = accent;
  word.rule = rule;
  return word;
}

TEST(AccentSandhi, RulesOfTheFollowingWord) {
  struct Case {
    const char* name;
    // 0 stands for unaccented; otherwise the nucleus is a mora number counted from 1.
    int accent;  // of the phrase so far
    // Length of the whole phrase before `next`, passed separately from `previous`: the compound
    // cases give 4 although `noun` itself has 3 morae.
    int morae;
    Word previous;
    Word next;
    // Counted from the start of the joined phrase, so a nucleus inside the later word is shifted
    // by `morae`: its mora 1 after 4 morae is 5.
    int expected;
  };
  const Word noun = MakeWord("名詞", "一般", 3, 0, "C1");
  const Word verb = MakeWord("動詞", "自立", 2, 0, "");
  const Word adjective = MakeWord("形容詞", "自立", 3, 2, "");
  const Word auxiliary = MakeWord("助動詞", "", 2, 1, "動詞%F4@1");
  // A prefix's own rule decides over that of the word after it. In the P2 case the number carries
  // C3, which would give 2, the last mora before it; P2 gives 2 + 1 = 3.
  const Word prefixP2 = MakeWord("接頭詞", "数接続", 2, 1, "P2");
  const Word prefixP1 = MakeWord("接頭詞", "名詞接続", 1, 0, "P1");
  // The number after @ is added to the morae before the word. F4@1 after 2 morae gives 3, F4@-2
  // after 4 gives 2, and F3@1 after 3 gives 4. F2 adds it only when the phrase is unaccented, so
  // F2@1 after 4 morae gives 5 there, while an accented phrase keeps its nucleus.
  const Case cases[] = {
      // Compound nouns: the later noun's C rule.
      {"C1 keeps the later noun's nucleus", 0, 4, noun, MakeWord("名詞", "サ変接続", 3, 1, "C1"), 5},
      {"C1 of an unaccented noun", 2, 4, noun, MakeWord("名詞", "一般", 3, 0, "C1"), 0},
      {"C2 takes its first mora", 0, 4, noun, MakeWord("名詞", "サ変接続", 4, 0, "C2"), 5},
      {"C3 takes the last mora before it", 0, 4, noun, MakeWord("名詞", "接尾", 1, 1, "C3"), 4},
      {"C4 makes the compound unaccented", 3, 4, noun, MakeWord("名詞", "接尾", 2, 1, "C4"), 0},
      {"C5 keeps the first part's nucleus", 3, 4, noun, MakeWord("名詞", "接尾", 2, 1, "C5"), 3},
      // Particles and auxiliaries: the F rule for the part of speech before.
      {"F1 keeps", 1, 3, noun, MakeWord("助詞", "係助詞", 1, 0, "名詞%F1/動詞%F2@0"), 1},
      {"F2 after an unaccented word", 0, 2, verb, MakeWord("助詞", "係助詞", 1, 0, "名詞%F1/動詞%F2@0"), 2},
      {"F2 after an accented word keeps", 1, 2, MakeWord("動詞", "自立", 2, 1, ""),
       MakeWord("助詞", "係助詞", 1, 0, "名詞%F1/動詞%F2@0"), 1},
      {"F2@1 of です after an unaccented noun", 0, 4, noun, MakeWord("助動詞", "", 2, 1, "名詞%F2@1"), 5},
      {"F3 moves only an accented word's nucleus", 2, 3, adjective, MakeWord("助詞", "", 2, 0, "形容詞%F3@1"), 4},
      {"F3 leaves an unaccented one", 0, 3, MakeWord("形容詞", "自立", 3, 0, ""),
       MakeWord("助詞", "", 2, 0, "形容詞%F3@1"), 0},
      {"F4 always takes the nucleus (ます)", 0, 2, verb, MakeWord("助動詞", "", 2, 1, "動詞%F4@1/助詞%F2@1"), 3},
      {"F4 with a negative offset (高かった)", 2, 4, adjective, MakeWord("助動詞", "", 1, 0, "形容詞%F4@-2"), 2},
      {"F5 makes the phrase unaccented", 2, 3, noun, MakeWord("助詞", "", 1, 0, "名詞%F5"), 0},
      {"no rule for the part of speech keeps", 2, 3, noun, MakeWord("助詞", "", 1, 0, "動詞%F5"), 2},
      // Prefixes.
      {"P2 prefix: the word's first mora", 0, 2, prefixP2, MakeWord("名詞", "数", 2, 0, "C3"), 3},
      {"P1 prefix keeps the word's own nucleus", 0, 1, prefixP1, MakeWord("名詞", "一般", 3, 2, "C1"), 3},
      {"P1 prefix on an unaccented word", 0, 1, prefixP1, MakeWord("名詞", "一般", 3, 0, "C1"), 0},
  };
  for (const Case& c : cases) {
    // No auxiliary stands in between in these cases, so the word directly before and the word to
    // look back to are the same. The next test passes two different ones.
    EXPECT_EQ(CombineAccent(c.accent, c.morae, c.next, c.previous, c.previous), c.expected) << c.name;
  }
}

TEST(AccentSandhi, AnAuxiliaryAfterAnAuxiliaryLooksBackToTheVerb) {
  // 行きました: ます took the nucleus (いきま'し); た has no rule for an
  // auxiliary before it, so the verb's rule F2@1 applies, which keeps it.
  const Word verb = MakeWord("動詞", "自立", 2, 0, "");
  const Word mashi = MakeWord("助動詞", "", 2, 1, "動詞%F4@1/助詞%F2@1");
  const Word ta = MakeWord("助動詞", "", 1, 0, "動詞%F2@1/形容詞%F4@-2");
  // The phrase is 2 + 2 = 4 morae long with its nucleus on 3. Were it treated as unaccented, F2@1
  // would give 4 + 1 = 5, so 3 shows that the nucleus was kept.
  EXPECT_EQ(CombineAccent(3, 4, ta, mashi, verb), 3);
  // 赤かったです: です has no rule for an auxiliary before it; the
  // adjective's F2@0 puts the nucleus on the last mora before it.
  const Word adjective = MakeWord("形容詞", "自立", 4, 0, "");
  const Word desu = MakeWord("助動詞", "", 2, 1, "名詞%F2@1/動詞%F1/形容詞%F2@0");
  // 4 morae of the adjective and 1 of た make 5, and offset 0 on the unaccented phrase gives 5 + 0
  // = 5.
  EXPECT_EQ(CombineAccent(0, 5, desu, ta, adjective), 5);
}

TEST(PhraseJoining, ContentWordsWithWhatFollowsThem) {
  struct Case {
    const char* name;
    Word previous;
    Word next;
    bool joins;
  };
  const Word noun = MakeWord("名詞", "一般", 2, 0, "C1");
  const Word verb = MakeWord("動詞", "自立", 2, 0, "");
  // The counter has the same pos and pos1 as an ordinary suffix; pos2 is what marks it as a
  // counter word.
  Word counter = MakeWord("名詞", "接尾", 1, 0, "");
  counter.pos2 = "助数詞";
  // Several refusals sit beside a case that joins and differs from it in little. A dependent verb
  // joins a verb but not a 接続助詞, and two nouns join unless the later one is 副詞可能 or the earlier
  // one is a counter word.
  const Case cases[] = {
      {"particle", noun, MakeWord("助詞", "格助詞", 1, 0, ""), true},
      {"auxiliary", verb, MakeWord("助動詞", "", 2, 1, ""), true},
      {"compound noun", noun, MakeWord("名詞", "一般", 2, 0, "C1"), true},
      {"suffix", noun, MakeWord("名詞", "接尾", 1, 0, "C3"), true},
      {"after a prefix", MakeWord("接頭詞", "名詞接続", 1, 0, "P1"), noun, true},
      {"dependent verb straight after a verb (聞いてる)", verb, MakeWord("動詞", "非自立", 1, 0, ""), true},
      {"dependent verb after て (見て/いる)", MakeWord("助詞", "接続助詞", 1, 0, ""),
       MakeWord("動詞", "非自立", 1, 0, ""), false},
      {"dependent adjective after ば (乗れば/いい)", MakeWord("助詞", "接続助詞", 1, 0, ""),
       MakeWord("形容詞", "非自立", 2, 1, ""), false},
      {"dependent noun (した/こと)", MakeWord("助動詞", "", 1, 0, ""), MakeWord("名詞", "非自立", 2, 2, ""), false},
      {"noun that stands as an adverb (営業/時間)", MakeWord("名詞", "サ変接続", 4, 0, "C2"),
       MakeWord("名詞", "副詞可能", 3, 0, "C2"), false},
      {"counter word and a noun (番/ホール)", counter, MakeWord("名詞", "一般", 3, 1, "C1"), false},
      {"verb after a noun", noun, verb, false},
      {"noun after a verb", verb, noun, false},
      {"adverb", noun, MakeWord("副詞", "一般", 2, 0, ""), false},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinsPhrase(c.previous, c.next), c.joins) << c.name;
  // A copy of `noun`, which joins another noun in the table above, so the flag alone accounts for
  // the different result. It separates nouns on both sides of the fixed word, but not a particle
  // after it.
  Word fixed = noun;
  fixed.fixed = true;
  EXPECT_FALSE(JoinsPhrase(noun, fixed)) << "a user dictionary word starts its own phrase";
  EXPECT_TRUE(JoinsPhrase(fixed, MakeWord("助詞", "格助詞", 1, 0, ""))) << "its particles join it";
  EXPECT_FALSE(JoinsPhrase(fixed, noun));
  // The table already keeps an ordinary verb apart from a noun; this checks that する after a サ変接続
  // noun is no exception.
  Word suru = MakeWord("動詞", "自立", 1, 0, "");
  suru.conjugationType = "サ変・スル";
  EXPECT_FALSE(JoinsPhrase(MakeWord("名詞", "サ変接続", 4, 0, "C2"), suru)) << "勉強/する";
  // Two plain nouns would join as a compound. With 人名 on the first, a following proper noun starts
  // a new phrase, while a suffix still joins.
  Word family = MakeWord("名詞", "固有名詞", 3, 0, "C1");
  family.pos2 = "人名";
  EXPECT_FALSE(JoinsPhrase(family, MakeWord("名詞", "固有名詞", 2, 1, "C1"))) << "山田/太郎";
  EXPECT_TRUE(JoinsPhrase(family, MakeWord("名詞", "接尾", 2, 0, "C3"))) << "田中さん";
  // The table keeps a 非自立 noun such as こと out of the phrase before it; ん is the one that joins.
  Word n = MakeWord("名詞", "非自立", 1, 0, "");
  n.surface = "ん";
  EXPECT_TRUE(JoinsPhrase(MakeWord("形容詞", "自立", 3, 2, ""), n)) << "悪いん(です)";
}

}  // namespace
}  // namespace frontend
}  // namespace velmora2

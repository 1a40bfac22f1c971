// Kana as the engine says them: the morae it knows, the respelling of kana
// it cannot say, and the hiragana form the notation is written in.
#ifndef VELMORA2_FRONTEND_KANA_H
#define VELMORA2_FRONTEND_KANA_H

#include <string>
#include <vector>

namespace velmora2 {
namespace frontend {

bool IsKatakana(char32_t c);  // ァ..ヺ and ー
bool IsHiragana(char32_t c);  // ぁ..ゖ
char32_t ToKatakana(char32_t c);

// Splits katakana (hiragana are taken as katakana) into the morae the
// engine knows, each a katakana string. Kana it cannot say (ヴ, フュ, クァ,
// small kana standing alone, ...) are respelled to the nearest it can;
// respelled is set when that happened. Characters that are no kana at all
// are skipped and make the result false.
bool SplitMorae(const std::u32string& kana, std::vector<std::u32string>& morae, bool& respelled);

// The hiragana form of a katakana mora, as the notation writes it ("ー",
// "ン" and "ッ" included).
std::u32string MoraToHiragana(const std::u32string& mora);

}  // namespace frontend
}  // namespace velmora2

#endif

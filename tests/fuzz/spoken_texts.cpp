/*
 * Holds the texts and speeds for the voice targets in a table built on the first call, and hands
 * out references into it.
 */
#include "tests/fuzz/spoken_texts.h"

#include "tests/fuzz/fuzz_checks.h"

namespace velmora2 {
namespace fuzz {

const SpokenText& SpokenTextAt(int index) {
  static const SpokenText texts[kSpokenTextCount] = {
      {Sjis("か'さ。"), 100},
      {Sjis("きょ'うわ/い'い/て'んきです。"), 100},
      {Sjis("あし'たわ/あめ'ですか?"), 50},
      {Sjis("ぎゅ'うにゅうを、<NUMK VAL=3 COUNTER=ほん>/か'いました。"), 300},
      {Sjis("でんわば'んごうわ/<NUM VAL=03-1234-5678>+です。"), 120},
      {Sjis("ガッコ'ー、シャ'ンプー;ティ'ー/ファ'イル,_キ_ス。"), 75},
      {Sjis("にっぽ'ん/ぎんこう&さんぽ+じゅ'う?ん。"), 80},
      {Sjis("ア"), 250},
  };
  // The remainder wraps larger indexes: 127, the highest a flag byte shifted right by one gives,
  // selects entry 7.
  return texts[index % kSpokenTextCount];
}

}  // namespace fuzz
}  // namespace velmora2

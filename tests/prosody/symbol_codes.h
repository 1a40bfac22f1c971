// Symbol codes that the prosody tests build their symbol strings from.
#ifndef VELMORA2_TESTS_PROSODY_SYMBOL_CODES_H
#define VELMORA2_TESTS_PROSODY_SYMBOL_CODES_H

namespace velmora2 {
namespace testing {

namespace codes {
constexpr int kAccent = 1;     // "'"
constexpr int kLink = 2;       // "&"
constexpr int kJoin = 3;       // "+"
constexpr int kSlash = 4;      // "/"
constexpr int kSemicolon = 5;  // ";"
constexpr int kComma = 6;      // ","
constexpr int kTouten = 7;     // "、"
constexpr int kStop = 8;       // "。"
constexpr int kQuestion = 9;   // "?"
constexpr int kA = 10;         // a: consonant class 1, vowel class 1
constexpr int kI = 11;         // i
constexpr int kU = 12;         // u
constexpr int kKa = 15;        // ka: consonant class 25, vowel class 1
constexpr int kMe = 42;        // me: consonant class 27, vowel class 4
constexpr int kKya = 83;       // Ka: consonant class 26, vowel class 1
constexpr int kNasal = 150;    // moraic nasal: vowel class 6
constexpr int kDevoicedKi = 153;  // kI: consonant class 25, vowel class 12
constexpr int kNasalG = 201;   // xg: vowel class 8
constexpr int kNasalM = 202;   // xm: vowel class 9
constexpr int kNasalN = 203;   // xn: vowel class 7
}  // namespace codes

}  // namespace testing
}  // namespace velmora2

#endif

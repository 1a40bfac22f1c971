// The counter tables, one row a line in the order they are searched or
// indexed. Romanized texts are runs of two-letter spellings; codes are given
// by number with their spellings in the comment.
#include "data/counter_tables.h"

#include <cstddef>

namespace velmora2 {
namespace {

// A CounterTable row, its values in the order: accent key, number class,
// voicing class, accent class.
template <std::size_t N>
constexpr CounterRow Counter(const char (&romanized)[N], int accentKey, int numberClass,
                             int voicingClass, int accentClass) {
  static_assert(N <= sizeof(CounterRow::romanized), "romanized counter too long");
  CounterRow row{};
  for (std::size_t i = 0; i < N; ++i) row.romanized[i] = romanized[i];
  row.numberClass = numberClass;
  row.voicingClass = voicingClass;
  row.accentClass = accentClass;
  row.accentKey = accentKey;
  return row;
}

// The words of number class A, the ordinary ones.
constexpr char kRei[] = "re--";
constexpr char kIchi[] = "iici";
constexpr char kNi[] = "ni";
constexpr char kSan[] = "saxx";
constexpr char kYon[] = "yoxx";
constexpr char kGo[] = "go";
constexpr char kRoku[] = "roku";
constexpr char kNana[] = "nana";
constexpr char kHachi[] = "haci";
constexpr char kKyuu[] = "Ku--";
constexpr char kJuu[] = "ju--";
constexpr char kHyaku[] = "Haku";

// The replacement words.
constexpr char kIQ[] = "iiQQ";       // いっ
constexpr char kRoQ[] = "roQQ";      // ろっ
constexpr char kHaQ[] = "haQQ";      // はっ
constexpr char kShi[] = "Si";        // し
constexpr char kShichi[] = "Sici";   // しち
constexpr char kKu[] = "ku";         // く
constexpr char kYo[] = "yo";         // よ
constexpr char kHito[] = "hito";     // ひと
constexpr char kFuta[] = "futa";     // ふた
constexpr char kMi[] = "mi";         // み
constexpr char kItsu[] = "iiTu";     // いつ
constexpr char kMu[] = "mu";         // む
constexpr char kYa[] = "ya";         // や
constexpr char kKokono[] = "kokono"; // ここの
constexpr char kNii[] = "ni--";      // にい
constexpr char kGoo[] = "go--";      // ごお
// Marks of the geminate of a tens or a hundreds word.
constexpr char kJuQ[] = "juQQ";      // じゅっ
constexpr char kHyaQ[] = "HaQQ";     // ひゃっ

// No replacement.
constexpr const char* kNo = nullptr;

}  // namespace

const CounterRow kCounterTable[kCounterRowCount] = {
    //      romanized     key  number voicing accent    row  counter      MODE
    Counter("nexx",         0,  12,     0,     10),  //  0  ネン         MaK
    Counter("vaTu",         0,   7,     0,      5),  //  1  ガツ         HaF
    Counter("nici",         0,   8,     0,      5),  //  2  ニチ         IaF
    Counter("ji",           0,  10,     0,      7),  //  3  ジ           KaH
    Counter("fuxx",         0,   6,     1,      7),  //  4  フン         GbH
    Counter("Bo--",         0,   0,     0,      7),  //  5  ビョー       AaH
    Counter("eexx",         0,  12,     0,      3),  //  6  エン         MaD
    Counter("nixx",         0,  12,     0,      9),  //  7  ニン         MaJ
    Counter("kaii",         1,   5,     0,      0),  //  8  カ'イ        FaA
    Counter("kaii",         0,   5,     0,      0),  //  9  カイ         FaA
    Counter("kaveTu",       1,   6,     0,      0),  // 10  カ'ゲツ      GaA
    Counter("Ku--",         0,   5,     0,      1),  // 11  キュー       FaB
    Counter("Vo--",         0,   0,     0,      7),  // 12  ギョー       AaH
    Counter("Koku",         0,   5,     0,      6),  // 13  キョク       FaG
    Counter("kiro",         0,   3,     0,      7),  // 14  キロ         DaH
    Counter("kexx",         0,   5,     0,      7),  // 15  ケン         FaH
    Counter("ko",           0,   5,     0,      7),  // 16  コ           FaH
    Counter("saii",         0,   4,     0,      7),  // 17  サイ         EaH
    Counter("jikaxx",       1,  10,     0,      0),  // 18  ジ'カン      KaA
    Counter("daii",         0,   0,     0,      8),  // 19  ダイ         AaI
    Counter("co--me",       0,   4,     0,      4),  // 20  チョーメ     EaE
    Counter("Tuki",         0,  13,     0,     12),  // 21  ツキ         NaM
    Counter("baxx",         0,   0,     0,      8),  // 22  バン         AaI
    Counter("hoxx",         0,   6,     2,      7),  // 23  ホン         GcH
    Counter("pa--sexxto",   3,   1,     0,      0),  // 24  パーセ'ント  BaA
    Counter("karori--",     1,   1,     0,      0),  // 25  カ'ロリー    BaA
    Counter("hiki",         0,   6,     2,     15),  // 26  ヒキ         GcP
};

const char* const kNumberClassTable[kNumberClassCount][12] = {
    //       0     1      2      3     4     5      6      7        8       9        10    11
    /* A */ {kRei, kIchi, kNi,   kSan, kYon, kGo,   kRoku, kNana,   kHachi, kKyuu,   kJuu, kHyaku},
    /* B */ {kNo,  kNo,   kNo,   kNo,  kNo,  kNo,   kNo,   kNo,     kNo,    kNo,     kJuQ, kNo},
    /* C */ {kNo,  kIQ,   kNo,   kNo,  kNo,  kNo,   kNo,   kNo,     kNo,    kNo,     kJuQ, kNo},
    /* D */ {kNo,  kNo,   kNo,   kNo,  kNo,  kNo,   kRoQ,  kNo,     kNo,    kNo,     kJuQ, kHyaQ},
    /* E */ {kNo,  kIQ,   kNo,   kNo,  kNo,  kNo,   kNo,   kNo,     kHaQ,   kNo,     kJuQ, kNo},
    /* F */ {kNo,  kIQ,   kNo,   kNo,  kNo,  kNo,   kRoQ,  kNo,     kNo,    kNo,     kJuQ, kHyaQ},
    /* G */ {kNo,  kIQ,   kNo,   kNo,  kNo,  kNo,   kRoQ,  kNo,     kHaQ,   kNo,     kJuQ, kHyaQ},
    /* H */ {kNo,  kNo,   kNo,   kNo,  kShi, kNo,   kNo,   kShichi, kNo,    kKu,     kNo,  kNo},
    /* I */ {kNo,  kNo,   kNo,   kNo,  kNo,  kNo,   kNo,   kShichi, kNo,    kKu,     kNo,  kNo},
    /* J */ {kNo,  kNo,   kNo,   kNo,  kNo,  kNo,   kNo,   kShichi, kNo,    kNo,     kNo,  kNo},
    /* K */ {kNo,  kNo,   kNo,   kNo,  kYo,  kNo,   kNo,   kShichi, kNo,    kKu,     kNo,  kNo},
    /* L */ {kNo,  kNo,   kNo,   kNo,  kNo,  kNo,   kNo,   kNo,     kNo,    kKu,     kNo,  kNo},
    /* M */ {kNo,  kNo,   kNo,   kNo,  kYo,  kNo,   kNo,   kNo,     kNo,    kNo,     kNo,  kNo},
    /* N */ {kNo,  kHito, kFuta, kMi,  kYo,  kItsu, kMu,   kNo,     kYa,    kKokono, kJuQ, kNo},
    /* O */ {kNo,  kHito, kFuta, kMi,  kYo,  kItsu, kMu,   kNo,     kYa,    kNo,     kJuQ, kNo},
    /* P */ {kNo,  kHito, kFuta, kMi,  kYo,  kItsu, kNo,   kNo,     kNo,    kNo,     kJuQ, kNo},
    /* Q */ {kNo,  kHito, kFuta, kMi,  kYo,  kItsu, kNo,   kNo,     kNo,    kNo,     kNo,  kNo},
    /* R */ {kNo,  kHito, kFuta, kMi,  kYo,  kNo,   kNo,   kNo,     kNo,    kNo,     kJuQ, kNo},
    /* S */ {kNo,  kHito, kFuta, kNo,  kNo,  kNo,   kNo,   kNo,     kNo,    kNo,     kNo,  kNo},
    /* T */ {kNo,  kIQ,   kNii,  kNo,  kNo,  kGoo,  kNo,   kNo,     kHaQ,   kNo,     kJuQ, kNo},
};

const std::int8_t kVoicingTable[kWordClassCount][kActiveVoicingClasses] = {
    //        a  b  c  d  e
    /*  0 */ {0, 0, 0, 0, 0},
    /*  1 */ {0, 2, 2, 0, 0},
    /*  2 */ {0, 0, 0, 0, 0},
    /*  3 */ {0, 2, 1, 1, 1},
    /*  4 */ {0, 2, 0, 0, 0},
    /*  5 */ {0, 0, 0, 0, 0},
    /*  6 */ {0, 2, 2, 2, 0},
    /*  7 */ {0, 0, 0, 0, 0},
    /*  8 */ {0, 2, 2, 2, 0},
    /*  9 */ {0, 0, 0, 0, 0},
    /* 10 */ {0, 2, 2, 2, 0},
    /* 11 */ {0, 2, 2, 2, 0},
    /* 12 */ {0, 2, 1, 1, 1},
    /* 13 */ {0, 2, 1, 1, 1},
    /* 14 */ {0, 0, 0, 0, 0},
    /* 15 */ {0, 0, 0, 0, 0},
};

const std::int8_t kCounterAccentTable[kAccentClassCount][kAccentColumnCount] = {
    //         0   1   2   3   4   5   6   7   8   9  10  11  12
    /* A */ {  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    /* B */ {  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  0},
    /* C */ {  2,  0,  0,  0,  1,  1,  0,  2,  0,  1,  0,  2,  1},
    /* D */ {  2,  2,  1,  1,  1,  1,  2,  2,  2,  1,  0,  2,  1},
    /* E */ { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    /* F */ { -1, -1, -1,  1, -1,  1, -1, -1, -1,  1, -1,  2, -1},
    /* G */ {  2, -1,  1,  1,  1,  1, -1,  2,  2,  1, -1,  2,  1},
    /* H */ {  2,  2,  1,  1,  1,  1,  2,  2,  2,  1,  2,  2,  1},
    /* I */ {  2,  2,  1,  1,  1,  0,  2,  2,  2,  1,  2,  2,  1},
    /* J */ {  2,  2,  1,  3,  2,  2,  2,  2,  2,  1,  2,  2,  1},
    /* K */ {  1,  2,  1,  0,  0,  0,  2,  2,  2,  1,  2,  2,  1},
    /* L */ {  1,  2,  2,  1,  1,  5,  2,  2,  2,  1,  2,  2,  1},
    /* M */ {  1,  2,  2,  1,  1,  2,  1,  2,  1,  3,  2,  2,  1},
    /* N */ {  3,  2,  3,  2,  2,  2,  2,  2,  3,  3,  3,  3,  3},
    /* O */ {  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  2,  1},
    /* P */ {  2, -1,  1,  1,  1,  1, -1,  2, -1,  1, -1,  2,  1},
};

//                                    0  1  2  3  4  5  6  7  8  9
const std::int8_t kDigitMoraCount[10] = {2, 2, 1, 2, 2, 1, 2, 2, 2, 2};

const char kPersonCounter[] = "\x82\xc9\x82\xf1";  // にん
const char kDayCounter[] = "\x82\xc9\x82\xbf";     // にち

const SpecialReading kSpecialPersonReadings[kSpecialPersonCount] = {
    {"1", {178, 27, 1, 45}},  // hi to ' ri  ひと'り
    {"2", {179, 25, 45}},     // fu ta ri    ふたり
};

const SpecialReading kSpecialDayReadings[kSpecialDayCount] = {
    {"1", {186, 11, 25, 184}},                 // Tu ii ta ci              ついたち
    {"2", {179, 186, 15}},                     // fu Tu ka                 ふつか
    {"3", {40, 151, 15}},                      // mi QQ ka                 みっか
    {"4", {82, 151, 15}},                      // yo QQ ka                 よっか
    {"5", {11, 186, 15}},                      // ii Tu ka                 いつか
    {"6", {41, 11, 15}},                       // mu ii ka                 むいか
    {"7", {30, 34, 15}},                       // na no ka                 なのか
    {"8", {82, 152, 15}},                      // yo -- ka                 ようか
    {"9", {19, 19, 34, 15}},                   // ko ko no ka              ここのか
    {"10", {27, 152, 15}},                     // to -- ka                 とおか
    {"14", {123, 1, 152, 82, 151, 15}},        // ju ' -- yo QQ ka         じゅ'うよっか
    {"20", {35, 186, 15}},                     // ha Tu ka                 はつか
    {"24", {31, 1, 123, 152, 4, 82, 151, 15}}, // ni ' ju -- / yo QQ ka    に'じゅう / よっか
};

}  // namespace velmora2

// The number-word tables. Every text is a run of two-letter spellings; the
// kana in the comments only gloss the sound.
#include "data/number_word_tables.h"

namespace velmora2 {

const NumberWordEntry kNumberWordTable[4][10] = {
    // Ones.
    {
        {"re--", 1},        // 0 れい
        {"iici", 2},        // 1 いち
        {"ni", 1},          // 2 に
        {"saxx", 0},        // 3 さん
        {"yoxx", 1},        // 4 よん
        {"go", 1},          // 5 ご
        {"roku", 2},        // 6 ろく
        {"nana", 1},        // 7 なな
        {"haci", 2},        // 8 はち
        {"Ku--", 1},        // 9 きゅう
    },
    // Tens.
    {
        {"", 0},            // 0
        {"ju--", 1},        // 1 じゅう
        {"niju--", 1},      // 2 にじゅう
        {"saxxju--", 1},    // 3 さんじゅう
        {"yoxxju--", 1},    // 4 よんじゅう
        {"goju--", 2},      // 5 ごじゅう
        {"rokuju--", 2},    // 6 ろくじゅう
        {"nanaju--", 2},    // 7 ななじゅう
        {"haciju--", 2},    // 8 はちじゅう
        {"Ku--ju--", 1},    // 9 きゅうじゅう
    },
    // Hundreds.
    {
        {"", 0},            // 0
        {"Haku", 2},        // 1 ひゃく
        {"niHaku", 3},      // 2 にひゃく
        {"saxxBaku", 1},    // 3 さんびゃく
        {"yoxxHaku", 1},    // 4 よんひゃく
        {"goHaku", 3},      // 5 ごひゃく
        {"roQQPaku", 4},    // 6 ろっぴゃく
        {"nanaHaku", 2},    // 7 ななひゃく
        {"haQQPaku", 4},    // 8 はっぴゃく
        {"Ku--Haku", 1},    // 9 きゅうひゃく
    },
    // Thousands.
    {
        {"iiQQsexx", 3},    // 0 いっせん (1000 before a large unit)
        {"sexx", 1},        // 1 せん
        {"nisexx", 2},      // 2 にせん
        {"saxxzexx", 3},    // 3 さんぜん
        {"yoxxsexx", 3},    // 4 よんせん
        {"gosexx", 2},      // 5 ごせん
        {"rokusexx", 3},    // 6 ろくせん
        {"nanasexx", 3},    // 7 ななせん
        {"haQQsexx", 3},    // 8 はっせん
        {"Ku--sexx", 3},    // 9 きゅうせん
    },
};

const char kChouTensTable[10][9] = {
    "",             // 0
    "juQQ",         // 1 じゅっ
    "nijuQQ",       // 2 にじゅっ
    "saxxjuQQ",     // 3 さんじゅっ
    "yoxxjuQQ",     // 4 よんじゅっ
    "gojuQQ",       // 5 ごじゅっ
    "rokujuQQ",     // 6 ろくじゅっ
    "nanajuQQ",     // 7 ななじゅっ
    "hacijuQQ",     // 8 はちじゅっ
    "Ku--juQQ",     // 9 きゅうじゅっ
};

const char kManUnit[] = "maxx";   // まん
const char kOkuUnit[] = "ooku";   // おく
const char kChouUnit[] = "co--";  // ちょう

const char kDecimalPointCounter[] = "\x82\xc4\x82\xf1";  // てん
const char kDecimalPointMode[] = "TaO";

}  // namespace velmora2

// The SymbolTable: one row per code, 0 to 203. Each group below is a run of
// consecutive codes sharing the voiceless flag and the consonant class; its
// heading lists the codes and their spellings. Columns: spelling, voiceless
// flag, consonant class, vowel class; the comment is the code.
//
// Note the vowel order inside some runs (sa su si se so, ta te to ti tu,
// Si Sa Su Se So, ...): the KanaTable and the number tables rely on these
// exact codes.
#include "data/symbol_table_data.h"

namespace velmora2 {
namespace {

constexpr bool kVoiceless = true;
constexpr bool kVoiced = false;

constexpr SymbolRow Row(const char (&spelling)[3], bool voiceless, int consonantClass,
                        int vowelClass) {
  return SymbolRow{{spelling[0], spelling[1]},
                   static_cast<std::uint8_t>((voiceless ? kVoicelessFlag : 0) | consonantClass),
                   static_cast<std::uint8_t>(vowelClass)};
}

}  // namespace

const SymbolRow kSymbolTable[kSymbolCount] = {
    // 0-9: ## '' && ++ // ;; ,, ,, .. ??
    Row("##", kVoiced,     0,  0),  //   0
    Row("''", kVoiced,     0,  0),  //   1
    Row("&&", kVoiced,     0,  0),  //   2
    Row("++", kVoiced,     0,  0),  //   3
    Row("//", kVoiced,     0,  0),  //   4
    Row(";;", kVoiced,     0,  0),  //   5
    Row(",,", kVoiced,     0,  0),  //   6
    Row(",,", kVoiced,     0,  0),  //   7
    Row("..", kVoiced,     0,  0),  //   8
    Row("??", kVoiced,     0,  0),  //   9
    // 10: aa
    Row("aa", kVoiced,     1,  1),  //  10
    // 11: ii
    Row("ii", kVoiced,     2,  2),  //  11
    // 12: uu
    Row("uu", kVoiced,     3,  3),  //  12
    // 13: ee
    Row("ee", kVoiced,     4,  4),  //  13
    // 14: oo
    Row("oo", kVoiced,     5,  5),  //  14
    // 15-19: ka ki ku ke ko
    Row("ka", kVoiceless, 25,  1),  //  15
    Row("ki", kVoiceless, 25,  2),  //  16
    Row("ku", kVoiceless, 25,  3),  //  17
    Row("ke", kVoiceless, 25,  4),  //  18
    Row("ko", kVoiceless, 25,  5),  //  19
    // 20-24: sa su si se so
    Row("sa", kVoiced,    11,  1),  //  20
    Row("su", kVoiced,    11,  3),  //  21
    Row("si", kVoiced,    11,  2),  //  22
    Row("se", kVoiced,    11,  4),  //  23
    Row("so", kVoiced,    11,  5),  //  24
    // 25-29: ta te to ti tu
    Row("ta", kVoiceless, 35,  1),  //  25
    Row("te", kVoiceless, 35,  4),  //  26
    Row("to", kVoiceless, 35,  5),  //  27
    Row("ti", kVoiceless, 35,  2),  //  28
    Row("tu", kVoiceless, 35,  3),  //  29
    // 30-34: na ni nu ne no
    Row("na", kVoiced,    29,  1),  //  30
    Row("ni", kVoiced,    29,  2),  //  31
    Row("nu", kVoiced,    29,  3),  //  32
    Row("ne", kVoiced,    29,  4),  //  33
    Row("no", kVoiced,    29,  5),  //  34
    // 35-38: ha hi he ho
    Row("ha", kVoiceless, 22,  1),  //  35
    Row("hi", kVoiceless, 22,  2),  //  36
    Row("he", kVoiceless, 22,  4),  //  37
    Row("ho", kVoiceless, 22,  5),  //  38
    // 39-43: ma mi mu me mo
    Row("ma", kVoiced,    27,  1),  //  39
    Row("mi", kVoiced,    27,  2),  //  40
    Row("mu", kVoiced,    27,  3),  //  41
    Row("me", kVoiced,    27,  4),  //  42
    Row("mo", kVoiced,    27,  5),  //  43
    // 44-48: ra ri ru re ro
    Row("ra", kVoiced,    33,  1),  //  44
    Row("ri", kVoiced,    33,  2),  //  45
    Row("ru", kVoiced,    33,  3),  //  46
    Row("re", kVoiced,    33,  4),  //  47
    Row("ro", kVoiced,    33,  5),  //  48
    // 49-58: va vi vu ve vo ga gi gu ge go
    Row("va", kVoiced,    20,  1),  //  49
    Row("vi", kVoiced,    20,  2),  //  50
    Row("vu", kVoiced,    20,  3),  //  51
    Row("ve", kVoiced,    20,  4),  //  52
    Row("vo", kVoiced,    20,  5),  //  53
    Row("ga", kVoiced,    20,  1),  //  54
    Row("gi", kVoiced,    20,  2),  //  55
    Row("gu", kVoiced,    20,  3),  //  56
    Row("ge", kVoiced,    20,  4),  //  57
    Row("go", kVoiced,    20,  5),  //  58
    // 59-63: za zu zi ze zo
    Row("za", kVoiced,    40,  1),  //  59
    Row("zu", kVoiced,    40,  3),  //  60
    Row("zi", kVoiced,    40,  2),  //  61
    Row("ze", kVoiced,    40,  4),  //  62
    Row("zo", kVoiced,    40,  5),  //  63
    // 64-68: da de do di du
    Row("da", kVoiced,    17,  1),  //  64
    Row("de", kVoiced,    17,  4),  //  65
    Row("do", kVoiced,    17,  5),  //  66
    Row("di", kVoiced,    17,  2),  //  67
    Row("du", kVoiced,    17,  3),  //  68
    // 69-73: ba bi bu be bo
    Row("ba", kVoiced,    14,  1),  //  69
    Row("bi", kVoiced,    14,  2),  //  70
    Row("bu", kVoiced,    14,  3),  //  71
    Row("be", kVoiced,    14,  4),  //  72
    Row("bo", kVoiced,    14,  5),  //  73
    // 74-78: pa pi pu pe po
    Row("pa", kVoiceless, 31,  1),  //  74
    Row("pi", kVoiceless, 31,  2),  //  75
    Row("pu", kVoiceless, 31,  3),  //  76
    Row("pe", kVoiceless, 31,  4),  //  77
    Row("po", kVoiceless, 31,  5),  //  78
    // 79-82: ya yu ye yo
    Row("ya", kVoiced,    39,  1),  //  79
    Row("yu", kVoiced,    39,  3),  //  80
    Row("ye", kVoiced,    39,  4),  //  81
    Row("yo", kVoiced,    39,  5),  //  82
    // 83-86: Ka Ku Ke Ko
    Row("Ka", kVoiceless, 26,  1),  //  83
    Row("Ku", kVoiceless, 26,  3),  //  84
    Row("Ke", kVoiceless, 26,  4),  //  85
    Row("Ko", kVoiceless, 26,  5),  //  86
    // 87-91: Si Sa Su Se So
    Row("Si", kVoiced,    10,  2),  //  87
    Row("Sa", kVoiced,    10,  1),  //  88
    Row("Su", kVoiced,    10,  3),  //  89
    Row("Se", kVoiced,    10,  4),  //  90
    Row("So", kVoiced,    10,  5),  //  91
    // 92-96: ci ca cu ce co
    Row("ci", kVoiceless, 16,  2),  //  92
    Row("ca", kVoiceless, 16,  1),  //  93
    Row("cu", kVoiceless, 16,  3),  //  94
    Row("ce", kVoiceless, 16,  4),  //  95
    Row("co", kVoiceless, 16,  5),  //  96
    // 97-100: Na Nu Ne No
    Row("Na", kVoiced,    30,  1),  //  97
    Row("Nu", kVoiced,    30,  3),  //  98
    Row("Ne", kVoiced,    30,  4),  //  99
    Row("No", kVoiced,    30,  5),  // 100
    // 101-104: Ha Hu He Ho
    Row("Ha", kVoiced,    23,  1),  // 101
    Row("Hu", kVoiced,    23,  3),  // 102
    Row("He", kVoiced,    23,  4),  // 103
    Row("Ho", kVoiced,    23,  5),  // 104
    // 105-108: Ma Mu Me Mo
    Row("Ma", kVoiced,    28,  1),  // 105
    Row("Mu", kVoiced,    28,  3),  // 106
    Row("Me", kVoiced,    28,  4),  // 107
    Row("Mo", kVoiced,    28,  5),  // 108
    // 109-112: Ra Ru Re Ro
    Row("Ra", kVoiced,    34,  1),  // 109
    Row("Ru", kVoiced,    34,  3),  // 110
    Row("Re", kVoiced,    34,  4),  // 111
    Row("Ro", kVoiced,    34,  5),  // 112
    // 113-120: Va Vu Ve Vo Ga Gu Ge Go
    Row("Va", kVoiced,    21,  1),  // 113
    Row("Vu", kVoiced,    21,  3),  // 114
    Row("Ve", kVoiced,    21,  4),  // 115
    Row("Vo", kVoiced,    21,  5),  // 116
    Row("Ga", kVoiced,    21,  1),  // 117
    Row("Gu", kVoiced,    21,  3),  // 118
    Row("Ge", kVoiced,    21,  4),  // 119
    Row("Go", kVoiced,    21,  5),  // 120
    // 121-125: ji ja ju je jo
    Row("ji", kVoiced,    24,  2),  // 121
    Row("ja", kVoiced,    24,  1),  // 122
    Row("ju", kVoiced,    24,  3),  // 123
    Row("je", kVoiced,    24,  4),  // 124
    Row("jo", kVoiced,    24,  5),  // 125
    // 126: Du
    Row("Du", kVoiced,    18,  3),  // 126
    // 127-130: Ba Bu Be Bo
    Row("Ba", kVoiced,    15,  1),  // 127
    Row("Bu", kVoiced,    15,  3),  // 128
    Row("Be", kVoiced,    15,  4),  // 129
    Row("Bo", kVoiced,    15,  5),  // 130
    // 131-134: Pa Pu Pe Po
    Row("Pa", kVoiceless, 32,  1),  // 131
    Row("Pu", kVoiceless, 32,  3),  // 132
    Row("Pe", kVoiceless, 32,  4),  // 133
    Row("Po", kVoiceless, 32,  5),  // 134
    // 135: Lu
    Row("Lu", kVoiceless, 37,  3),  // 135
    // 136-139: wa wi we wo
    Row("wa", kVoiced,    38,  1),  // 136
    Row("wi", kVoiced,    38,  2),  // 137
    Row("we", kVoiced,    38,  4),  // 138
    Row("wo", kVoiced,    38,  5),  // 139
    // 140-144: Tu Ta Ti Te To
    Row("Tu", kVoiceless, 36,  3),  // 140
    Row("Ta", kVoiceless, 36,  1),  // 141
    Row("Ti", kVoiceless, 36,  2),  // 142
    Row("Te", kVoiceless, 36,  4),  // 143
    Row("To", kVoiceless, 36,  5),  // 144
    // 145-149: fu fa fi fe fo
    Row("fu", kVoiced,    19,  3),  // 145
    Row("fa", kVoiced,    19,  1),  // 146
    Row("fi", kVoiced,    19,  2),  // 147
    Row("fe", kVoiced,    19,  4),  // 148
    Row("fo", kVoiced,    19,  5),  // 149
    // 150: xx
    Row("xx", kVoiced,     6,  6),  // 150
    // 151-152: QQ --
    Row("QQ", kVoiced,     0,  0),  // 151
    Row("--", kVoiced,     0,  0),  // 152
    // 153-154: kI kU
    Row("kI", kVoiced,    25, 12),  // 153
    Row("kU", kVoiced,    25, 13),  // 154
    // 155-156: sU sI
    Row("sU", kVoiced,    11, 13),  // 155
    Row("sI", kVoiced,    11, 12),  // 156
    // 157-158: tI tU
    Row("tI", kVoiced,    35, 12),  // 157
    Row("tU", kVoiced,    35, 13),  // 158
    // 159: hI
    Row("hI", kVoiced,    22, 12),  // 159
    // 160: fU
    Row("fU", kVoiced,    19, 13),  // 160
    // 161-162: pI pU
    Row("pI", kVoiced,    31, 12),  // 161
    Row("pU", kVoiced,    31, 13),  // 162
    // 163-164: SI SU
    Row("SI", kVoiced,    10, 12),  // 163
    Row("SU", kVoiced,    10, 13),  // 164
    // 165-166: cI cU
    Row("cI", kVoiced,    16, 12),  // 165
    Row("cU", kVoiced,    16, 13),  // 166
    // 167-168: TU TI
    Row("TU", kVoiced,    36, 13),  // 167
    Row("TI", kVoiced,    36, 12),  // 168
    // 169: fI
    Row("fI", kVoiced,    19, 12),  // 169
    // 170: II
    Row("II", kVoiced,    12, 12),  // 170
    // 171: UU
    Row("UU", kVoiced,    13, 13),  // 171
    // 172-173: ki ku
    Row("ki", kVoiceless, 25,  2),  // 172
    Row("ku", kVoiceless, 25,  3),  // 173
    // 174-175: su si
    Row("su", kVoiced,    11,  3),  // 174
    Row("si", kVoiced,    11,  2),  // 175
    // 176-177: ti tu
    Row("ti", kVoiceless, 35,  2),  // 176
    Row("tu", kVoiceless, 35,  3),  // 177
    // 178: hi
    Row("hi", kVoiceless, 22,  2),  // 178
    // 179: fu
    Row("fu", kVoiced,    19,  3),  // 179
    // 180-181: pi pu
    Row("pi", kVoiceless, 31,  2),  // 180
    Row("pu", kVoiceless, 31,  3),  // 181
    // 182-183: Si Su
    Row("Si", kVoiced,    10,  2),  // 182
    Row("Su", kVoiced,    10,  3),  // 183
    // 184-185: ci cu
    Row("ci", kVoiceless, 16,  2),  // 184
    Row("cu", kVoiceless, 16,  3),  // 185
    // 186-187: Tu Ti
    Row("Tu", kVoiceless, 36,  3),  // 186
    Row("Ti", kVoiceless, 36,  2),  // 187
    // 188: fi
    Row("fi", kVoiced,    19,  2),  // 188
    // 189-193: ga gi gu ge go
    Row("ga", kVoiced,    20,  1),  // 189
    Row("gi", kVoiced,    20,  2),  // 190
    Row("gu", kVoiced,    20,  3),  // 191
    Row("ge", kVoiced,    20,  4),  // 192
    Row("go", kVoiced,    20,  5),  // 193
    // 194-197: Ga Gu Ge Go
    Row("Ga", kVoiced,    21,  1),  // 194
    Row("Gu", kVoiced,    21,  3),  // 195
    Row("Ge", kVoiced,    21,  4),  // 196
    Row("Go", kVoiced,    21,  5),  // 197
    // 198: 00
    Row("00", kVoiced,     0,  0),  // 198
    // 199: ss
    Row("ss", kVoiced,    11, 11),  // 199
    // 200: SS
    Row("SS", kVoiced,    10, 10),  // 200
    // 201-203: xg xm xn
    Row("xg", kVoiced,     6,  8),  // 201
    Row("xm", kVoiced,     6,  9),  // 202
    Row("xn", kVoiced,     6,  7),  // 203
};

// The voiced form of each devoicing candidate; the comment is the candidate
// code and its spelling.
const SymbolCode kVoicedForms[kDevoicingCandidateCount] = {
    16,   // 172 ki
    17,   // 173 ku
    21,   // 174 su
    22,   // 175 si
    28,   // 176 ti
    29,   // 177 tu
    36,   // 178 hi
    145,  // 179 fu
    75,   // 180 pi
    76,   // 181 pu
    87,   // 182 Si
    89,   // 183 Su
    92,   // 184 ci
    94,   // 185 cu
    140,  // 186 Tu
    142,  // 187 Ti
    147,  // 188 fi
};

}  // namespace velmora2

// Every symbol code by name, for tests that state what the engine must
// produce: {kA, kNga} rather than {10, 49}. The names follow the katakana
// (Hepburn: kShi is シ, kSi is スィ, kTsu is ツ, kTu is トゥ); the comment gives the
// code's two-letter spelling and the kana that read as it. The values are
// written out here rather than taken from the engine's tables, so that a
// changed table shows as a failing test.
#ifndef VELMORA2_TESTS_SUPPORT_SYMBOL_CODES_H
#define VELMORA2_TESTS_SUPPORT_SYMBOL_CODES_H

namespace velmora2 {
namespace testing {
namespace codes {

// Marks
constexpr int kNoCode = 0;            // ## no symbol: ends a stored code string
constexpr int kAccent = 1;            // '' '
constexpr int kLink = 2;              // && &
constexpr int kJoin = 3;              // ++ +
constexpr int kSlash = 4;             // // /
constexpr int kSemicolon = 5;         // ;; ;
constexpr int kComma = 6;             // ,, ,
constexpr int kTouten = 7;            // ,, 、
constexpr int kStop = 8;              // .. 。 .
constexpr int kQuestion = 9;          // ?? ？ ?

// Morae read from katakana (and from the hiragana that needs no later choice)
constexpr int kA = 10;                // aa ア あ
constexpr int kI = 11;                // ii イ い
constexpr int kU = 12;                // uu ウ う
constexpr int kE = 13;                // ee エ え
constexpr int kO = 14;                // oo オ ヲ お を
constexpr int kKa = 15;               // ka カ か
constexpr int kKi = 16;               // ki キ
constexpr int kKu = 17;               // ku ク
constexpr int kKe = 18;               // ke ケ け
constexpr int kKo = 19;               // ko コ こ
constexpr int kSa = 20;               // sa サ さ
constexpr int kSu = 21;               // su ス
constexpr int kSi = 22;               // si スィ
constexpr int kSe = 23;               // se セ せ
constexpr int kSo = 24;               // so ソ そ
constexpr int kTa = 25;               // ta タ た
constexpr int kTe = 26;               // te テ て
constexpr int kTo = 27;               // to ト と
constexpr int kTi = 28;               // ti ティ
constexpr int kTu = 29;               // tu トゥ
constexpr int kNa = 30;               // na ナ な
constexpr int kNi = 31;               // ni ニ に
constexpr int kNu = 32;               // nu ヌ ぬ
constexpr int kNe = 33;               // ne ネ ね
constexpr int kNo = 34;               // no ノ の
constexpr int kHa = 35;               // ha ハ は
constexpr int kHi = 36;               // hi ヒ
constexpr int kHe = 37;               // he ヘ へ
constexpr int kHo = 38;               // ho ホ ほ
constexpr int kMa = 39;               // ma マ ま
constexpr int kMi = 40;               // mi ミ み
constexpr int kMu = 41;               // mu ム む
constexpr int kMe = 42;               // me メ め
constexpr int kMo = 43;               // mo モ も
constexpr int kRa = 44;               // ra ラ ら
constexpr int kRi = 45;               // ri リ り
constexpr int kRu = 46;               // ru ル る
constexpr int kRe = 47;               // re レ れ
constexpr int kRo = 48;               // ro ロ ろ
constexpr int kNga = 49;              // va カ゜
constexpr int kNgi = 50;              // vi キ゜
constexpr int kNgu = 51;              // vu ク゜
constexpr int kNge = 52;              // ve ケ゜
constexpr int kNgo = 53;              // vo コ゜
constexpr int kGa = 54;               // ga ガ
constexpr int kGi = 55;               // gi ギ
constexpr int kGu = 56;               // gu グ
constexpr int kGe = 57;               // ge ゲ
constexpr int kGo = 58;               // go ゴ
constexpr int kZa = 59;               // za ザ ざ
constexpr int kZu = 60;               // zu ズ ず
constexpr int kZi = 61;               // zi ズィ ずぃ
constexpr int kZe = 62;               // ze ゼ ぜ
constexpr int kZo = 63;               // zo ゾ ぞ
constexpr int kDa = 64;               // da ダ だ
constexpr int kDe = 65;               // de デ で
constexpr int kDo = 66;               // do ド ど
constexpr int kDi = 67;               // di ディ でぃ
constexpr int kDu = 68;               // du ドゥ どぅ
constexpr int kBa = 69;               // ba バ ば
constexpr int kBi = 70;               // bi ビ び
constexpr int kBu = 71;               // bu ブ ぶ
constexpr int kBe = 72;               // be ベ べ
constexpr int kBo = 73;               // bo ボ ぼ
constexpr int kPa = 74;               // pa パ ぱ
constexpr int kPi = 75;               // pi ピ
constexpr int kPu = 76;               // pu プ
constexpr int kPe = 77;               // pe ペ ぺ
constexpr int kPo = 78;               // po ポ ぽ
constexpr int kYa = 79;               // ya ヤ や
constexpr int kYu = 80;               // yu ユ ゆ
constexpr int kYe = 81;               // ye イェ いぇ
constexpr int kYo = 82;               // yo ヨ よ
constexpr int kKya = 83;              // Ka キャ きゃ
constexpr int kKyu = 84;              // Ku キュ きゅ
constexpr int kKye = 85;              // Ke キェ きぇ
constexpr int kKyo = 86;              // Ko キョ きょ
constexpr int kShi = 87;              // Si シ
constexpr int kSha = 88;              // Sa シャ しゃ
constexpr int kShu = 89;              // Su シュ
constexpr int kShe = 90;              // Se シェ しぇ
constexpr int kSho = 91;              // So ショ しょ
constexpr int kChi = 92;              // ci チ
constexpr int kCha = 93;              // ca チャ ちゃ
constexpr int kChu = 94;              // cu チュ
constexpr int kChe = 95;              // ce チェ ちぇ
constexpr int kCho = 96;              // co チョ ちょ
constexpr int kNya = 97;              // Na ニャ にゃ
constexpr int kNyu = 98;              // Nu ニュ にゅ
constexpr int kNye = 99;              // Ne ニェ にぇ
constexpr int kNyo = 100;             // No ニョ にょ
constexpr int kHya = 101;             // Ha ヒャ ひゃ
constexpr int kHyu = 102;             // Hu ヒュ ひゅ
constexpr int kHye = 103;             // He ヒェ ひぇ
constexpr int kHyo = 104;             // Ho ヒョ ひょ
constexpr int kMya = 105;             // Ma ミャ みゃ
constexpr int kMyu = 106;             // Mu ミュ みゅ
constexpr int kMye = 107;             // Me ミェ みぇ
constexpr int kMyo = 108;             // Mo ミョ みょ
constexpr int kRya = 109;             // Ra リャ りゃ
constexpr int kRyu = 110;             // Ru リュ りゅ
constexpr int kRye = 111;             // Re リェ りぇ
constexpr int kRyo = 112;             // Ro リョ りょ
constexpr int kNgya = 113;            // Va キ゜ャ
constexpr int kNgyu = 114;            // Vu キ゜ュ
constexpr int kNgye = 115;            // Ve キ゜ェ
constexpr int kNgyo = 116;            // Vo キ゜ョ
constexpr int kGya = 117;             // Ga ギャ
constexpr int kGyu = 118;             // Gu ギュ
constexpr int kGye = 119;             // Ge ギェ
constexpr int kGyo = 120;             // Go ギョ
constexpr int kJi = 121;              // ji ジ じ
constexpr int kJa = 122;              // ja ジャ じゃ
constexpr int kJu = 123;              // ju ジュ じゅ
constexpr int kJe = 124;              // je ジェ じぇ
constexpr int kJo = 125;              // jo ジョ じょ
constexpr int kDyu = 126;             // Du デュ でゅ
constexpr int kBya = 127;             // Ba ビャ びゃ
constexpr int kByu = 128;             // Bu ビュ びゅ
constexpr int kBye = 129;             // Be ビェ びぇ
constexpr int kByo = 130;             // Bo ビョ びょ
constexpr int kPya = 131;             // Pa ピャ ぴゃ
constexpr int kPyu = 132;             // Pu ピュ ぴゅ
constexpr int kPye = 133;             // Pe ピェ ぴぇ
constexpr int kPyo = 134;             // Po ピョ ぴょ
constexpr int kTyu = 135;             // Lu テュ てゅ
constexpr int kWa = 136;              // wa ワ わ
constexpr int kWi = 137;              // wi ウィ うぃ
constexpr int kWe = 138;              // we ウェ うぇ
constexpr int kWo = 139;              // wo ウォ うぉ
constexpr int kTsu = 140;             // Tu ツ
constexpr int kTsa = 141;             // Ta ツァ つぁ
constexpr int kTsi = 142;             // Ti ツィ
constexpr int kTse = 143;             // Te ツェ つぇ
constexpr int kTso = 144;             // To ツォ つぉ
constexpr int kFu = 145;              // fu フ
constexpr int kFa = 146;              // fa ファ ふぁ
constexpr int kFi = 147;              // fi フィ
constexpr int kFe = 148;              // fe フェ ふぇ
constexpr int kFo = 149;              // fo フォ ふぉ

// The moraic nasal, the geminate and the long-vowel mark
constexpr int kNasal = 150;           // xx ン ん
constexpr int kSmallTsu = 151;        // QQ ッ っ
constexpr int kLongMark = 152;        // -- － ー

// Devoiced morae: written with "_" before a katakana, or chosen by the
// devoicing pass for a candidate (170 and 171 only by the long-vowel pass)
constexpr int kDevoicedKi = 153;      // kI _キ
constexpr int kDevoicedKu = 154;      // kU _ク
constexpr int kDevoicedSu = 155;      // sU _ス
constexpr int kDevoicedSi = 156;      // sI _スィ
constexpr int kDevoicedTi = 157;      // tI _ティ
constexpr int kDevoicedTu = 158;      // tU _トゥ
constexpr int kDevoicedHi = 159;      // hI _ヒ
constexpr int kDevoicedFu = 160;      // fU _フ
constexpr int kDevoicedPi = 161;      // pI _ピ
constexpr int kDevoicedPu = 162;      // pU _プ
constexpr int kDevoicedShi = 163;     // SI _シ
constexpr int kDevoicedShu = 164;     // SU _シュ
constexpr int kDevoicedChi = 165;     // cI _チ
constexpr int kDevoicedChu = 166;     // cU _チュ
constexpr int kDevoicedTsu = 167;     // TU _ツ
constexpr int kDevoicedTsi = 168;     // TI _ツィ
constexpr int kDevoicedFi = 169;      // fI _フィ
constexpr int kDevoicedLongI = 170;   // II devoiced long i
constexpr int kDevoicedLongU = 171;   // UU devoiced long u

// Devoicing candidates: hiragana morae that the devoicing pass makes
// devoiced or plain
constexpr int kCandidateKi = 172;     // ki き
constexpr int kCandidateKu = 173;     // ku く
constexpr int kCandidateSu = 174;     // su す
constexpr int kCandidateSi = 175;     // si すぃ
constexpr int kCandidateTi = 176;     // ti てぃ
constexpr int kCandidateTu = 177;     // tu とぅ
constexpr int kCandidateHi = 178;     // hi ひ
constexpr int kCandidateFu = 179;     // fu ふ
constexpr int kCandidatePi = 180;     // pi ぴ
constexpr int kCandidatePu = 181;     // pu ぷ
constexpr int kCandidateShi = 182;    // Si し
constexpr int kCandidateShu = 183;    // Su しゅ
constexpr int kCandidateChi = 184;    // ci ち
constexpr int kCandidateChu = 185;    // cu ちゅ
constexpr int kCandidateTsu = 186;    // Tu つ
constexpr int kCandidateTsi = 187;    // Ti つぃ
constexpr int kCandidateFi = 188;     // fi ふぃ

// Hiragana g morae, which the nasal-g pass makes plain or nasal
constexpr int kCandidateGa = 189;     // ga が
constexpr int kCandidateGi = 190;     // gi ぎ
constexpr int kCandidateGu = 191;     // gu ぐ
constexpr int kCandidateGe = 192;     // ge げ
constexpr int kCandidateGo = 193;     // go ご
constexpr int kCandidateGya = 194;    // Ga ぎゃ
constexpr int kCandidateGyu = 195;    // Gu ぎゅ
constexpr int kCandidateGye = 196;    // Ge ぎぇ
constexpr int kCandidateGyo = 197;    // Go ぎょ

// Made by the assimilation pass: geminates and the moraic nasal's forms
constexpr int kSilentGeminate = 198;  // 00 silent geminate
constexpr int kGeminateBeforeS = 199; // ss geminate before s
constexpr int kGeminateBeforeSh = 200;// SS geminate before sh
constexpr int kNasalG = 201;          // xg moraic nasal, default form
constexpr int kNasalM = 202;          // xm moraic nasal before m, b, p
constexpr int kNasalN = 203;          // xn moraic nasal before the tongue tip

}  // namespace codes
}  // namespace testing
}  // namespace velmora2

#endif

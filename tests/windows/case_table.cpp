/*
 * Builds the fixed list of inputs for the host programs: damaged or altered copies of one voice
 * image, then the cases that name a text, a speed, a voice and the status expected back. Small
 * byte-level helpers find and change 16-bit words in an image, and an edit that must not be caught
 * by the word sum ends by balancing that sum again. Voices are added before the cases, because a
 * case refers to its voice by index. Nothing is synthesized here, and the same built-in image
 * always gives the same table in the same order.
 */
#include "tests/windows/case_table.h"

#include <cstring>
#include <utility>

#include "voice/voice_format.h"
#include "velmora2.h"

namespace velmora2 {
namespace windows_test {
namespace {

namespace vf = voice_format;

// Shift-JIS spellings of the kana and marks that the long texts repeat.
const std::string kA = "\x83\x41";         // ア
const std::string kKa = "\x83\x4a";        // カ
const std::string kTouten = "\x81\x41";    // 、
const std::string kKuten = "\x81\x42";     // 。

std::string Repeat(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// `morae` times カ, cut into accent phrases of 200 morae by "/".
std::string KaPhrases(int morae) {
  std::string text;
  // The separator goes in front of morae 200, 400 and so on, never first or last: 512 morae become
  // phrases of 200, 200 and 112.
  for (int i = 0; i < morae; ++i) text += (i > 0 && i % 200 == 0 ? "/" : "") + kKa;
  return text;
}

// Edits of a voice image: the header's total size covers the word sum.
int U16(const std::vector<std::uint8_t>& image, int offset) {
  // Words are stored low byte first, whatever the host's own byte order.
  return image[static_cast<std::size_t>(offset)] | (image[static_cast<std::size_t>(offset) + 1] << 8);
}

void SetU16(std::vector<std::uint8_t>& image, int offset, int value) {
  // The casts keep only the low 16 bits, so a sum that passes 0xFFFF wraps round instead of
  // spilling into the next word.
  image[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
  image[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>(value >> 8);
}

int ChunkOffset(const std::vector<std::uint8_t>& image, int position) {
  int offset = 0;
  // The first word of a chunk is the signed distance to the next chunk, so the walk starts at
  // offset 0 and hops `position` times. Position 0 reads nothing and gives 0.
  for (int p = 0; p < position; ++p) offset += static_cast<std::int16_t>(U16(image, offset));
  return offset;
}

// Sets the balance word so that the words the total size covers sum to 0.
void Rebalance(std::vector<std::uint8_t>& image) {
  // The old balance value must be cleared first, or it would be counted in the sum it is meant to
  // cancel.
  SetU16(image, vf::kBalanceOffset, 0);
  const int words = U16(image, vf::kTotalSizeOffset) / 2;
  unsigned sum = 0;
  for (int w = 0; w < words; ++w) sum += static_cast<unsigned>(U16(image, 2 * w));
  // Example: a sum of 0x12345 keeps 0x2345, and 0x10000 - 0x2345 = 0xDCBB brings the total to 0
  // modulo 0x10000. The outer mask turns 0x10000 into 0 when the sum is already 0.
  SetU16(image, vf::kBalanceOffset, static_cast<int>((0x10000u - (sum & 0xFFFFu)) & 0xFFFFu));
}

std::vector<std::uint8_t> WithChunkTagBroken(std::vector<std::uint8_t> image, int position) {
  const int tag = ChunkOffset(image, position) + vf::kChunkTagOffset;
  // One flipped bit is enough to spoil the tag. Balancing afterwards leaves the tag as the thing
  // that is wrong, not the word sum.
  SetU16(image, tag, U16(image, tag) ^ 0x0100);
  Rebalance(image);
  return image;
}

std::vector<std::uint8_t> WithMakerMarkBroken(std::vector<std::uint8_t> image) {
  for (int i = 0; i + vf::kMakerMarkLength <= vf::kHeaderTextSize; ++i) {
    std::uint8_t* text = image.data() + vf::kHeaderTextOffset + i;
    // Every occurrence in the header text is spoiled, so no intact mark is left to be found. The
    // loop bound keeps the comparison inside that text.
    if (std::memcmp(text, vf::kMakerMark, vf::kMakerMarkLength) == 0) text[0] ^= 0x20;
  }
  Rebalance(image);
  return image;
}

std::vector<std::uint8_t> WithWordSumBroken(std::vector<std::uint8_t> image) {
  // Rebalance must not be called here: the flip changes the sum by 64, and that difference is the
  // point of this image.
  image[200] ^= 0x40;
  return image;
}

// The selector size no longer matches the dictionary chunk's size.
std::vector<std::uint8_t> WithTablesOverlong(std::vector<std::uint8_t> image) {
  const int field = ChunkOffset(image, vf::kDictionaryChunk) + vf::kChunkHeadSize + vf::kSelectorSizeOffset;
  SetU16(image, field, U16(image, field) + 1);
  Rebalance(image);
  return image;
}

// The first unit's selector bytes start beyond the selector table.
std::vector<std::uint8_t> WithUnitOutsideItsTables(std::vector<std::uint8_t> image) {
  const int word = ChunkOffset(image, vf::kDictionaryChunk) + vf::kChunkHeadSize +
                   vf::kDictionaryCountsSize + vf::kUnitSelectorWordOffset;
  // Setting the upper twelve bits makes the word at least 0xFFF0, whatever it held before.
  SetU16(image, word, U16(image, word) | 0xFFF0);
  Rebalance(image);
  return image;
}

// A different, valid voice: the base pitch a little higher.
std::vector<std::uint8_t> WithHigherBasePitch(std::vector<std::uint8_t> image) {
  const int base = ChunkOffset(image, vf::kProsodyChunk) + vf::kChunkHeadSize + vf::kBaseOffset;
  SetU16(image, base, U16(image, base) + 640);
  Rebalance(image);
  return image;
}

// A total size of 0: no word sum and no bound beyond the chunks' own.
std::vector<std::uint8_t> WithoutTotalSize(std::vector<std::uint8_t> image) {
  // Rebalance would have no words to add up with a size of 0, so the balance word is left as it
  // was.
  SetU16(image, vf::kTotalSizeOffset, 0);
  return image;
}

}  // namespace

CaseTable MakeCaseTable(const std::vector<std::uint8_t>& builtinVoice) {
  CaseTable table;
  auto addVoice = [&table](const std::string& name, std::vector<std::uint8_t> bytes) {
    table.voices.push_back(Voice{name, std::move(bytes)});
    // The index returned goes into Case::voice, so voices may only be appended, never reordered or
    // removed.
    return static_cast<int>(table.voices.size()) - 1;
  };
  const int copy = addVoice("copy", builtinVoice);
  const int higher = addVoice("higher-pitch", WithHigherBasePitch(builtinVoice));
  const int unbounded = addVoice("no-total-size", WithoutTotalSize(builtinVoice));
  const int sum = addVoice("word-sum", WithWordSumBroken(builtinVoice));
  const int mark = addVoice("maker-mark", WithMakerMarkBroken(builtinVoice));
  const int unit = addVoice("unit-outside-tables", WithUnitOutsideItsTables(builtinVoice));
  const int tables = addVoice("tables-overlong", WithTablesOverlong(builtinVoice));
  int chunkTag[vf::kChunkCount];
  for (int position = 0; position < vf::kChunkCount; ++position) {
    chunkTag[position] =
        addVoice("chunk-tag-" + std::to_string(position), WithChunkTagBroken(builtinVoice, position));
  }

  // The defaults give normal speed and voice -1, the built-in one. Cases that need a null text or
  // another call are filled in by hand at the end.
  auto add = [&table](const std::string& name, int expected, const std::string& text, int speed = 100,
                      int voice = -1) {
    Case c;
    c.name = name;
    c.expected = expected;
    c.text = text;
    c.speed = speed;
    c.voice = voice;
    table.cases.push_back(c);
  };

  // か'さ。
  const std::string kasa = "\x82\xa9'\x82\xb3\x81\x42";
  // きょ'うわ/い'い/て'んきです。
  const std::string kyou =
      "\x82\xab\x82\xe5'\x82\xa4\x82\xed/\x82\xa2'\x82\xa2/\x82\xc4'\x82\xf1\x82\xab\x82\xc5\x82\xb7\x81\x42";

  // Kana and marks.
  add("kasa", VELMORA2_OK, kasa);
  add("kyou", VELMORA2_OK, kyou);
  // あし'たわ/あめ'ですか?
  add("ashita", VELMORA2_OK,
      "\x82\xa0\x82\xb5'\x82\xbd\x82\xed/\x82\xa0\x82\xdf'\x82\xc5\x82\xb7\x82\xa9?", 80);
  // ト'ーキョー/エ'キ+マ'エ、カ゜ッコー;シ'ンブン&デ'_ス。
  add("katakana", VELMORA2_OK,
      "\x83\x67'\x81\x5b\x83\x4c\x83\x87\x81\x5b/\x83\x47'\x83\x4c+\x83\x7d'\x83\x47\x81\x41\x83\x4a\x81\x4b"
      "\x83\x62\x83\x52\x81\x5b;\x83\x56'\x83\x93\x83\x75\x83\x93&\x83\x66'_\x83\x58\x81\x42");
  // ホ'ント？
  add("question", VELMORA2_OK, "\x83\x7a'\x83\x93\x83\x67\x81\x48");
  // ア&イ;ウ,エ.オ?カ、キ。
  add("marks", VELMORA2_OK, "\x83\x41&\x83\x43;\x83\x45,\x83\x47.\x83\x49?\x83\x4a\x81\x41\x83\x4c\x81\x42");
  // ア イ: reading stops at the space.
  add("stops-at-space", VELMORA2_OK, "\x83\x41 \x83\x43");
  add("reads-nothing", VELMORA2_OK, " " + kA);
  add("long-pause", VELMORA2_OK, kA + Repeat(kKuten, 9) + "\x83\x43", 50);
  // The longest phrase accepted; phrase-of-256-morae below goes one mora further and is refused.
  add("phrase-of-255-morae", VELMORA2_OK, Repeat(kA, 255) + kKuten);

  // Number tags.
  // ぎゅ'うにゅうを、<NUMK VAL=3 COUNTER=ほん>/か'いました。
  add("gyuunyuu", VELMORA2_OK,
      "\x82\xac\x82\xe3'\x82\xa4\x82\xc9\x82\xe3\x82\xa4\x82\xf0\x81\x41"
      "<NUMK VAL=3 COUNTER=\x82\xd9\x82\xf1>/"
      "\x82\xa9'\x82\xa2\x82\xdc\x82\xb5\x82\xbd\x81\x42");
  // でんわば'んごうわ/<NUM VAL=03-1234-5678>+です。
  add("denwa", VELMORA2_OK,
      "\x82\xc5\x82\xf1\x82\xed\x82\xce'\x82\xf1\x82\xb2\x82\xa4\x82\xed/<NUM VAL=03-1234-5678>+"
      "\x82\xc5\x82\xb7\x81\x42",
      120);
  add("num-integer", VELMORA2_OK, "<NUM VAL=1234567>");
  add("num-decimal", VELMORA2_OK, "<NUM VAL=3.14>");
  // 81 digits are still read, while the digit-group case with 82 expects a bad number.
  add("num-81-digits", VELMORA2_OK, "<NUM VAL=" + std::string(81, '7') + ">");
  add("numk-hiki", VELMORA2_OK, "<NUMK VAL=8 COUNTER=\x83\x71\x83\x4c>");                // ヒキ
  add("numk-hai-mode", VELMORA2_OK, "<NUMK VAL=3 COUNTER=\x83\x6e\x83\x43 MODE=GcH>");   // ハイ
  add("numk-decimal-hon", VELMORA2_OK, "<NUMK VAL=1.5 COUNTER=\x83\x7a'\x83\x93 MODE=zz>");  // ホ'ン
  add("numk-nichi", VELMORA2_OK, "<NUMK VAL=20 COUNTER=\x82\xc9\x82\xbf>");              // にち
  add("num-empty-value", VELMORA2_OK, "<NUM VAL=>");

  // Speeds: the low 16 bits, limited to 50..300.
  for (int speed : {50, 75, 100, 150, 300, 0, 49, 301, -1, 65536 + 120, 100000}) {
    // Same text throughout, so only the speed differs. By the rule above, 0 and 49 act as 50, 301
    // as 300, and 65536 + 120 as 120; that last case is named speed-65656.
    add("speed-" + std::to_string(speed), VELMORA2_OK, kyou, speed);
  }

  // Caller-supplied voice images.
  add("voice-copy", VELMORA2_OK, kyou, 100, copy);
  add("voice-higher-pitch", VELMORA2_OK, kyou, 100, higher);
  add("voice-no-total-size", VELMORA2_OK, kasa, 100, unbounded);

  // Every status that the text and the voice can cause.
  add("digit-group", VELMORA2_BAD_NUMBER, "<NUM VAL=" + std::string(82, '1') + ">");
  add("counter-sound", VELMORA2_BAD_NUMBER, "<NUMK VAL=3 COUNTER=_\x83\x56 MODE=GcH>");  // _シ
  add("unknown-kana", VELMORA2_UNKNOWN_CHARACTER, kA + kKuten + "\x83\x94");                  // ヴ
  // A stray x after a decimal value gives a different status from counter-word below, where the
  // value is whole and SpellCounter reports a bad tag.
  add("counter-after-decimal", VELMORA2_UNKNOWN_CHARACTER, "<NUMK VAL=1.5 COUNTER=\x83\x7ax>");  // ホx
  add("tag-name", VELMORA2_BAD_TAG, kA + "<FOO VAL=1>");
  add("counter-word", VELMORA2_BAD_TAG, "<NUMK VAL=1 COUNTER=x>");
  add("unclosed-tag", VELMORA2_UNCLOSED_TAG, kA + "<NUM VAL=1");
  add("not-a-digit", VELMORA2_NOT_A_DIGIT, "<NUM VAL=12a4>");
  add("empty", VELMORA2_EMPTY_TEXT, "");
  add("too-many-symbols", VELMORA2_TEXT_TOO_LONG, Repeat(kA + kTouten, 1024));
  add("phrase-of-256-morae", VELMORA2_TEXT_TOO_LONG, Repeat(kA, 256) + kKuten);
  // No phrase here is longer than 200 morae, so the limit on a single phrase is not what stops it;
  // the 512 morae before the first pause are.
  add("group-too-long", VELMORA2_GROUP_TOO_LONG, KaPhrases(512) + kTouten + kA);
  // Each side of the "+" is short enough alone, but joined they make 200 + 56 = 256 morae, one
  // more than a phrase may have.
  add("no-room-to-join", VELMORA2_NO_ROOM_TO_JOIN, Repeat(kKa, 200) + "+" + Repeat(kA, 56) + kKuten);
  add("voice-word-sum", VELMORA2_VOICE_DAMAGED, kasa, 100, sum);
  add("voice-maker-mark", VELMORA2_VOICE_DAMAGED, kasa, 100, mark);
  add("voice-unit-outside-tables", VELMORA2_VOICE_DAMAGED, kasa, 100, unit);
  // This text alone gives the unknown-character status, so expecting the voice status pins that
  // the voice is checked before the text.
  add("voice-before-the-text", VELMORA2_VOICE_DAMAGED, "\x83\x94", 100, sum);
  for (int position = 0; position < vf::kChunkCount; ++position) {
    // Relies on the chunk statuses being consecutive, in chunk order, from
    // VELMORA2_VOICE_BAD_HEADER.
    add("voice-chunk-tag-" + std::to_string(position), VELMORA2_VOICE_BAD_HEADER + position, kasa, 100,
        chunkTag[position]);
  }
  add("voice-tables-overlong", VELMORA2_VOICE_BAD_TABLES, kasa, 100, tables);

  // Null arguments.
  Case nullText;
  // The text stays empty as well; the flag is what tells this case from "empty", and both expect
  // the same status.
  nullText.name = "null-text";
  nullText.expected = VELMORA2_EMPTY_TEXT;
  nullText.nullText = true;
  table.cases.push_back(nullText);
  Case noSize;
  noSize.name = "null-size";
  // With no size to write to, no status can come back, so `expected` keeps its default of 0.
  noSize.call = Call::kSyntheNoSize;
  noSize.text = kasa;
  table.cases.push_back(noSize);
  Case freeNull;
  freeNull.name = "free-null";
  freeNull.call = Call::kFreeNull;
  table.cases.push_back(freeNull);
  return table;
}

}  // namespace windows_test
}  // namespace velmora2

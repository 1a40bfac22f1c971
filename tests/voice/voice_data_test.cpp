/*
 * Loads voice images byte by byte and checks what the loader accepts, which status it returns for
 * a fault and which fields it leaves behind. Most tests copy the built-in image, edit the copy,
 * call Rebalance so that the word sum is zero again, and then load it; without that step the
 * integrity test would answer first and hide the fault under test. The expected statuses pin the
 * order of the checks: header, then mark and sum, then the chunks by position, then the references
 * of the units. Tests with a total size of 0 or 1 need no rebalancing, because the sum is then
 * skipped.
 */
#include "voice/voice_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/builtin_voice.h"
#include "voice/voice_format.h"
#include "tests/support/voice_image.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

namespace vf = voice_format;
using testing::GuardedBytes;
using testing::VoiceImage;

constexpr int kDictionary = vf::kDictionaryChunk;

// The first unit that `accept` takes, or -1.
int FindUnit(const VoiceImage& image, const std::function<bool(const vf::UnitFields&)>& accept) {
  // Unit numbers run through the steady units first and then the transition units, so one index
  // covers both kinds.
  const int units = image.SteadyCount() + image.TransitionCount();
  for (int i = 0; i < units; ++i) {
    if (accept(vf::ReadUnitFields(image.Bytes().data() + image.UnitOffset(i)))) return i;
  }
  // Callers must check for -1 before they use the result as an index.
  return -1;
}

vf::UnitFields UnitAt(const VoiceImage& image, int index) {
  return vf::ReadUnitFields(image.Bytes().data() + image.UnitOffset(index));
}

// The word holds the offset in its upper 12 bits and something else in its lower 4, which must
// survive the edit. Offset 1055 with low bits 3 becomes 0x41F3. The offset counts breakpoints from
// the start of their table, not bytes.
void SetBreakpointOffset(VoiceImage& image, int index, int offset) {
  const int at = image.UnitOffset(index) + vf::kUnitBreakpointWordOffset;
  image.SetU16(at, (image.U16(at) & 0x000F) | (offset << 4));
}

// Packed like the breakpoint word, but this offset counts selector bytes, one for each row of the
// unit.
void SetSelectorOffset(VoiceImage& image, int index, int offset) {
  const int at = image.UnitOffset(index) + vf::kUnitSelectorWordOffset;
  image.SetU16(at, (image.U16(at) & 0x000F) | (offset << 4));
}

// The length is passed explicitly, so the copy does not depend on a terminating zero after the
// mark.
std::string MakerMark() { return std::string(vf::kMakerMark, vf::kMakerMarkLength); }

// Writes the 32 bytes of the header's first text field: `text`, then zeros.
void SetHeaderText(VoiceImage& image, const std::string& text) {
  // The loop goes by the string's size, not by a terminator, so a text with a zero inside it is
  // written whole. A text longer than 32 bytes is cut, and one of exactly 32 leaves no zero in the
  // field.
  for (int i = 0; i < vf::kHeaderTextSize; ++i) {
    image.SetU8(vf::kHeaderTextOffset + i, i < static_cast<int>(text.size()) ? text[i] : 0);
  }
}

TEST(VoiceDataTest, StartsEmptyAndSilent) {
  const VoiceData voice;
  EXPECT_EQ(voice.HeaderText(), nullptr);
  EXPECT_EQ(voice.ProsodyBlock(), nullptr);
  EXPECT_EQ(voice.Dictionary(), nullptr);
  EXPECT_EQ(voice.UnitTable(), nullptr);
  EXPECT_EQ(voice.BreakpointTable(), nullptr);
  EXPECT_EQ(voice.SelectorTable(), nullptr);
  EXPECT_EQ(voice.SpectralSets(), nullptr);
  EXPECT_EQ(voice.PulseTable(), nullptr);
  EXPECT_EQ(voice.NoiseTable(), nullptr);
  EXPECT_EQ(voice.BurstTable(), nullptr);
  EXPECT_EQ(voice.SetCount(), 0);
  EXPECT_EQ(voice.BurstCount(), 0);
  // The ratio is the one field that does not start at null or zero; 128 is also the value the
  // built-in voice carries.
  EXPECT_EQ(voice.PulseRatio(), 128);
  EXPECT_EQ(voice.SteadyCount(), 0);
  EXPECT_EQ(voice.TransitionCount(), 0);
  EXPECT_EQ(voice.BreakpointCount(), 0);
  EXPECT_EQ(voice.SelectorTableSize(), 0);
}

TEST(BuiltinVoiceTest, LoadsAndRecordsEveryChunkWhereItLies) {
  const std::uint8_t* image = kBuiltinVoiceImage;
  VoiceData voice;
  ASSERT_EQ(voice.LoadVoice(image, true), VELMORA2_OK);
  EXPECT_EQ(CheckVoiceIntegrity(image, image + vf::kHeaderTextOffset), kIntegrityPassed);

  // The chunks, walked by their sizes, end exactly at the declared total
  // size, which is the length of the embedded image.
  const VoiceImage copy = VoiceImage::Builtin();
  // Each offset is found by adding up the sizes of the chunks before it, so a wrong size shows up
  // as a wrong tag at the next position.
  int offsets[vf::kChunkCount];
  for (int position = 0; position < vf::kChunkCount; ++position) {
    offsets[position] = copy.ChunkOffset(position);
    EXPECT_EQ(copy.U16(offsets[position] + vf::kChunkTagOffset), vf::kChunkTags[position]) << position;
  }
  const int end = offsets[vf::kBurstChunk] + copy.ChunkSize(vf::kBurstChunk);
  EXPECT_EQ(end, copy.TotalSize());
  EXPECT_EQ(static_cast<std::size_t>(end), kBuiltinVoiceImageSize);

  // Each chunk begins with a 4-byte head, a size word and a tag word, so payloads start at offset
  // + 4. The expected addresses lie inside the image itself: the loader records pointers and
  // copies nothing, so an image must outlive the VoiceData that was loaded from it.
  const std::uint8_t* dictionary = image + offsets[kDictionary] + 4;
  EXPECT_EQ(voice.HeaderText(), image + 4);
  EXPECT_EQ(voice.ProsodyBlock(), image + offsets[vf::kProsodyChunk] + 4);
  EXPECT_EQ(voice.Dictionary(), dictionary);
  EXPECT_EQ(voice.UnitTable(), dictionary + 6);
  EXPECT_EQ(voice.SteadyCount(), dictionary[0]);
  EXPECT_EQ(voice.TransitionCount(), dictionary[1]);
  EXPECT_EQ(voice.BreakpointCount(), copy.BreakpointCount());
  EXPECT_EQ(voice.SelectorTableSize(), copy.SelectorSize());
  // The three dictionary tables follow each other without gaps: 8 bytes a unit, 4 a breakpoint, 1
  // a selector. With 351 units, 1054 breakpoints and 1362 selectors that is 2808 + 4216 + 1362 =
  // 8386 bytes, and with the 4-byte head and 6 bytes of counts exactly the chunk's 8396.
  EXPECT_EQ(voice.BreakpointTable(), voice.UnitTable() + (dictionary[0] + dictionary[1]) * 8);
  EXPECT_EQ(voice.SelectorTable(), voice.BreakpointTable() + copy.BreakpointCount() * 4);
  EXPECT_EQ(voice.SelectorTable() + copy.SelectorSize(), image + offsets[vf::kSpectraChunk]);
  // Here and in the pulse and burst chunks the table starts at + 6, because a 2-byte word stands
  // between the head and the table. The noise chunk has no such word, so its table starts at + 4.
  EXPECT_EQ(voice.SpectralSets(), image + offsets[vf::kSpectraChunk] + 6);
  EXPECT_EQ(voice.SetCount(), copy.U16(offsets[vf::kSpectraChunk] + 4));
  EXPECT_EQ(voice.PulseTable(), image + offsets[vf::kPulseChunk] + 6);
  EXPECT_EQ(voice.PulseRatio(), static_cast<std::int16_t>(copy.U16(offsets[vf::kPulseChunk] + 4)));
  EXPECT_EQ(voice.NoiseTable(), image + offsets[vf::kNoiseChunk] + 4);
  EXPECT_EQ(voice.BurstTable(), image + offsets[vf::kBurstChunk] + 6);
  EXPECT_EQ(voice.BurstCount(), copy.U16(offsets[vf::kBurstChunk] + 4));
}

TEST(BuiltinVoiceTest, HasTheLayoutOfTheDefaultVoice) {
  const VoiceImage image = VoiceImage::Builtin();
  // The sizes include the 4-byte heads and add up to the total of 15292. They also give the entry
  // sizes: 902 - 6 = 896 bytes for 32 sets is 28 a set, and 1446 - 6 = 1440 bytes for 9 bursts is
  // 160 a burst.
  const int sizes[vf::kChunkCount] = {64, 1226, 8396, 902, 1206, 2052, 1446};
  for (int position = 0; position < vf::kChunkCount; ++position) {
    EXPECT_EQ(image.ChunkSize(position), sizes[position]) << "chunk " << position;
  }
  EXPECT_EQ(image.TotalSize(), 15292);
  VoiceData voice;
  ASSERT_EQ(voice.LoadVoice(kBuiltinVoiceImage, true), VELMORA2_OK);
  EXPECT_EQ(voice.SteadyCount(), 200);
  EXPECT_EQ(voice.TransitionCount(), 151);
  EXPECT_EQ(voice.BreakpointCount(), 1054);
  EXPECT_EQ(voice.SelectorTableSize(), 1362);
  EXPECT_EQ(voice.SetCount(), 32);
  EXPECT_EQ(voice.BurstCount(), 9);
  EXPECT_EQ(voice.PulseRatio(), 128);
  const vf::UnitFields first = UnitAt(image, 0);
  // With 200 steady units, index 200 is the first transition unit. It is the entry that lookups
  // fall back to, and it carries 255 in both keys.
  const vf::UnitFields fallback = UnitAt(image, 200);
  EXPECT_EQ(first.firstKey, 0);
  EXPECT_EQ(first.secondKey, 0);
  EXPECT_EQ(fallback.firstKey, 255);
  EXPECT_EQ(fallback.secondKey, 255);
}

// The header word and the first spectral set the built-in voice must keep,
// whatever its analysed content (its prosody values are checked with the
// pitch stage's tests).
TEST(BuiltinVoiceTest, KeepsItsHeaderWordAndFirstSet) {
  const VoiceImage image = VoiceImage::Builtin();
  // U16 gives the raw word; the cast brings back the sign, without which the negative values below
  // could not match.
  const auto s16 = [&image](int offset) { return static_cast<std::int16_t>(image.U16(offset)); };
  EXPECT_EQ(s16(vf::kHeaderWord36Offset), 601);
  const int firstSet = image.PayloadOffset(vf::kSpectraChunk) + vf::kSetCountSize;
  const int cosines[8] = {30453, 24780, 20418, 8888, 3911, -17367, -29552, -31416};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s16(firstSet + 2 * i), cosines[i]) << "cosine " << i;
}

// Changing one byte moves the 16-bit word sum by a nonzero amount smaller than 65536, so the sum
// cannot come back to zero. Nothing is rebalanced here, because the sum is what should catch the
// change.
TEST(LoadVoiceTest, EverySingleByteChangeIsCaught) {
  const VoiceImage original = VoiceImage::Builtin();
  ASSERT_EQ(original.Load(), VELMORA2_OK);
  const int total = original.TotalSize();
  std::vector<std::string> wrong;
  for (int offset = 0; offset < static_cast<int>(original.Size()); ++offset) {
    // The total size decides how many words are summed, so changing it moves the end of the sum
    // instead of altering one term, and the result cannot be predicted the same way.
    if (offset == vf::kTotalSizeOffset || offset == vf::kTotalSizeOffset + 1) continue;
    for (const int flip : {0x01, 0x80, 0xFF}) {
      VoiceImage image = original;
      image.SetU8(offset, original.U8(offset) ^ flip);
      int expected = VELMORA2_VOICE_DAMAGED;
      // The header's tag is looked at before the sum and has its own status. The tags of later
      // chunks are reached only after the sum, so a change there counts as damage.
      if (offset == vf::kChunkTagOffset || offset == vf::kChunkTagOffset + 1) {
        expected = VELMORA2_VOICE_BAD_HEADER;
      } else if (offset < vf::kChunkTagOffset) {
        // The header's own size: one that is too small or reaches past the
        // image breaks the header before the sum is looked at.
        const int headerSize = static_cast<std::int16_t>(image.U16(0));
        // The size word is 0x0040. Flipping its low byte gives 65, 192 or 191, all plausible
        // sizes, so the sum reports the change. In the high byte, 0x01 gives 320, still plausible,
        // but 0x80 and 0xFF make the value negative and break the header.
        if (headerSize < vf::kHeaderSize || headerSize > total) expected = VELMORA2_VOICE_BAD_HEADER;
      }
      VoiceData voice;
      const int status = voice.LoadVoice(image.Bytes().data(), true);
      // Failures are collected, ten at most, so that a broken check does not print one message for
      // each of some 45000 loads.
      if (status != expected && wrong.size() < 10) {
        wrong.push_back("offset " + std::to_string(offset) + " xor " + std::to_string(flip) + ": " +
                        std::to_string(status));
      }
    }
  }
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(wrong.empty()) << wrong.front();
}

TEST(LoadVoiceTest, MakerMarkMustStandInTheFirstTextField) {
  const std::string mark = MakerMark();
  std::string lowered = mark;
  // Flipping bit 0x20 changes the case of an ASCII letter; the comparison must tell the two apart.
  lowered[0] = static_cast<char>(lowered[0] ^ 0x20);
  struct Case {
    const char* name;
    std::string text;  // the 32-byte field, zero-padded
    int extraByte36;   // value for the byte after the field, or -1
    int expected;
  };
  // The mark is 6 bytes long. After 26 filler bytes it ends exactly with the 32-byte field and
  // still counts. After 27 only five of its bytes fit, and the sixth goes to byte 36, just behind
  // the field, so a search that ran on past the field would wrongly find it. A zero ends the text,
  // so a mark behind one does not count either.
  const Case cases[] = {
      {"at the start", mark + " voice", -1, VELMORA2_OK},
      {"inside", "voice " + mark + " 2", -1, VELMORA2_OK},
      {"ending at byte 32 without a NUL", std::string(26, 'x') + mark, -1, VELMORA2_OK},
      {"empty text", "", -1, VELMORA2_VOICE_DAMAGED},
      {"five characters", mark.substr(0, 5), -1, VELMORA2_VOICE_DAMAGED},
      {"other case", lowered, -1, VELMORA2_VOICE_DAMAGED},
      {"after the first NUL", std::string("ab") + '\0' + mark, -1, VELMORA2_VOICE_DAMAGED},
      {"running past the field", std::string(27, 'x') + mark.substr(0, 5), mark[5], VELMORA2_VOICE_DAMAGED},
  };
  for (const Case& c : cases) {
    VoiceImage image = VoiceImage::Builtin();
    SetHeaderText(image, c.text);
    if (c.extraByte36 >= 0) image.SetU8(vf::kHeaderWord36Offset, c.extraByte36);
    // With the sum back at zero, only the mark can make a load fail here.
    image.Rebalance();
    EXPECT_EQ(image.Load(), c.expected) << c.name;
    const int integrity = CheckVoiceIntegrity(image.Bytes().data(), image.Bytes().data() + 4);
    EXPECT_EQ(integrity, c.expected == VELMORA2_OK ? kIntegrityPassed : kMakerMarkMissing) << c.name;
  }

  // The mark is complete in this image but stands in the other text field, which the search must
  // not accept.
  VoiceImage onlyInSecondText = VoiceImage::Builtin();
  SetHeaderText(onlyInSecondText, "voice");
  for (int i = 0; i < vf::kMakerMarkLength; ++i) onlyInSecondText.SetU8(vf::kSecondTextOffset + i, mark[i]);
  onlyInSecondText.Rebalance();
  EXPECT_EQ(onlyInSecondText.Load(), VELMORA2_VOICE_DAMAGED);
}

TEST(LoadVoiceTest, IntegrityTestReportsTheMarkBeforeTheSum) {
  VoiceImage image = VoiceImage::Builtin();
  const int sample = image.PayloadOffset(vf::kNoiseChunk);
  // The sum is left wrong on purpose. Once the text is replaced too, the image has both faults,
  // and the status shows which one is tested first.
  image.SetU8(sample, image.U8(sample) ^ 1);
  const std::uint8_t* bytes = image.Bytes().data();
  EXPECT_EQ(CheckVoiceIntegrity(bytes, bytes + 4), kWordSumNotZero);
  SetHeaderText(image, "no mark here");
  EXPECT_EQ(CheckVoiceIntegrity(image.Bytes().data(), image.Bytes().data() + 4), kMakerMarkMissing);
  // Without the integrity test neither fault is looked for.
  EXPECT_EQ(image.Load(false), VELMORA2_OK);
}

TEST(LoadVoiceTest, TotalSizeZeroOrOneSkipsTheSumButNotTheMark) {
  for (const int total : {0, 1}) {
    VoiceImage image = VoiceImage::Builtin();
    image.SetTotalSize(total);
    const int sample = image.PayloadOffset(vf::kPulseChunk) + 10;
    // This change would upset the sum if one were taken. The image still loads, which shows that a
    // total of 0 or 1 turns the sum off.
    image.SetU8(sample, image.U8(sample) ^ 0x55);
    EXPECT_EQ(CheckVoiceIntegrity(image.Bytes().data(), image.Bytes().data() + 4), kIntegrityPassed) << total;
    EXPECT_EQ(image.Load(), VELMORA2_OK) << total;
    SetHeaderText(image, "no mark here");
    EXPECT_EQ(image.Load(), VELMORA2_VOICE_DAMAGED) << total;
  }
}

TEST(LoadVoiceTest, OddTotalSizeLeavesTheLastByteOutOfTheSum) {
  VoiceImage image = VoiceImage::Builtin();
  // One more byte makes the total 15293. The sum takes 7646 whole words, 15292 bytes, and the last
  // byte belongs to none of them, so it can change without rebalancing. It also lies behind the
  // last chunk, where extra bytes are allowed.
  image.AppendBytes({0x12});
  image.Rebalance();
  ASSERT_EQ(image.TotalSize() % 2, 1);
  EXPECT_EQ(image.Load(), VELMORA2_OK);
  VoiceImage changed = image;
  changed.SetU8(static_cast<int>(changed.Size()) - 1, 0x34);
  EXPECT_EQ(changed.Load(), VELMORA2_OK);
}

TEST(LoadVoiceTest, HeaderChunkMustHoldTheHeaderAndFitTheImage) {
  struct Case {
    const char* name;
    std::function<void(VoiceImage&)> edit;
    int expected;
  };
  // The header must be at least 64 bytes, not negative (0xFFC0 is -64) and no larger than the
  // total size. A total of 64 satisfies all of that but leaves no room for the next chunk, so the
  // fault moves on to the prosody position. A header of 70 bytes loads because the next chunk is
  // found through the header's size, not at a fixed offset of 64.
  const Case cases[] = {
      {"header chunk of 63 bytes", [](VoiceImage& i) { i.SetU16(0, 63); }, VELMORA2_VOICE_BAD_HEADER},
      {"negative header size", [](VoiceImage& i) { i.SetU16(0, 0xFFC0); }, VELMORA2_VOICE_BAD_HEADER},
      {"header past the total size", [](VoiceImage& i) { i.SetU16(0, i.TotalSize() + 2); },
       VELMORA2_VOICE_BAD_HEADER},
      {"total size 2", [](VoiceImage& i) { i.SetTotalSize(2); }, VELMORA2_VOICE_BAD_HEADER},
      {"total size 63", [](VoiceImage& i) { i.SetTotalSize(63); }, VELMORA2_VOICE_BAD_HEADER},
      {"image ends with the header", [](VoiceImage& i) { i.SetTotalSize(64); }, VELMORA2_VOICE_BAD_PROSODY},
      {"header with trailing bytes", [](VoiceImage& i) { i.ResizeChunk(0, 70); }, VELMORA2_OK},
  };
  for (const Case& c : cases) {
    VoiceImage image = VoiceImage::Builtin();
    c.edit(image);
    image.Rebalance();
    EXPECT_EQ(image.Load(), c.expected) << c.name;
  }
}

TEST(LoadVoiceTest, TinyImagesAreNotReadPastTheirEnd) {
  // Four bytes: a header head that claims 4 bytes. The total size at
  // offset 60 lies beyond and must not be read.
  const GuardedBytes head({4, 0, 0x54, 0xAA});
  VoiceData voice;
  EXPECT_EQ(voice.LoadVoice(head.data(), true), VELMORA2_VOICE_BAD_HEADER);
  // A header alone, with its total size saying so.
  const VoiceImage builtin = VoiceImage::Builtin();
  // The vector holds exactly the 64 header bytes, so looking for a second chunk would already
  // leave the image.
  VoiceImage header(std::vector<std::uint8_t>(builtin.Bytes().begin(), builtin.Bytes().begin() + vf::kHeaderSize));
  header.SetTotalSize(vf::kHeaderSize);
  header.Rebalance();
  EXPECT_EQ(header.Load(), VELMORA2_VOICE_BAD_PROSODY);
}

TEST(LoadVoiceTest, ChunksOutOfOrderFailAtTheFirstWrongPosition) {
  // The status codes follow the chunk order, so the header's code plus a position names the chunk
  // that failed. After a swap, the tag at this position is the one that belongs to the next, and
  // the walk must stop here. The last chunk has no successor to swap with and is covered by the
  // removal loop below.
  for (int position = vf::kProsodyChunk; position < vf::kBurstChunk; ++position) {
    VoiceImage image = VoiceImage::Builtin();
    image.SwapWithNext(position);
    image.Rebalance();
    EXPECT_EQ(image.Load(), VELMORA2_VOICE_BAD_HEADER + position) << "swapped chunk " << position;
  }
  for (int position = vf::kProsodyChunk; position < vf::kChunkCount; ++position) {
    VoiceImage image = VoiceImage::Builtin();
    image.RemoveChunk(position);
    image.Rebalance();
    EXPECT_EQ(image.Load(), VELMORA2_VOICE_BAD_HEADER + position) << "removed chunk " << position;
  }
}

TEST(LoadVoiceTest, SelectorSizeOffByOneFailsWhateverFollows) {
  for (const int delta : {-1, 1}) {
    VoiceImage image = VoiceImage::Builtin();
    const int field = image.PayloadOffset(kDictionary) + vf::kSelectorSizeOffset;
    // The tables must fill the dictionary chunk exactly, so one byte too few fails just like one
    // too many.
    image.SetU16(field, image.SelectorSize() + delta);
    image.Rebalance();
    EXPECT_EQ(image.Load(), VELMORA2_VOICE_BAD_TABLES) << delta;
    // The dictionary is judged before any later chunk is looked at, so breaking all the later tags
    // must not change the status.
    for (int position = vf::kSpectraChunk; position < vf::kChunkCount; ++position) {
      image.SetU16(image.ChunkOffset(position) + vf::kChunkTagOffset, 0);
    }
    image.Rebalance();
    EXPECT_EQ(image.Load(), VELMORA2_VOICE_BAD_TABLES) << delta << ", later tags broken";
  }
}

TEST(LoadVoiceTest, ChunkThatLeavesTheImageFailsWithItsPosition) {
  for (int position = vf::kProsodyChunk; position < vf::kChunkCount; ++position) {
    const int code = VELMORA2_VOICE_BAD_HEADER + position;
    // A size below 4 cannot cover the chunk's own head. Taken as a step, 0 would leave the walk
    // where it is and -4 would send it backwards.
    for (const int size : {0, 2, 3, -4}) {
      VoiceImage image = VoiceImage::Builtin();
      image.SetU16(image.ChunkOffset(position), size);
      image.Rebalance();
      EXPECT_EQ(image.Load(), code) << "chunk " << position << " of size " << size;
    }
    {
      VoiceImage image = VoiceImage::Builtin();
      const int offset = image.ChunkOffset(position);
      // The chunk now claims to end 2 bytes past the image. For the burst chunk at offset 13846
      // that is a size of 1448 instead of 1446.
      image.SetU16(offset, image.TotalSize() - offset + 2);
      image.Rebalance();
      EXPECT_EQ(image.Load(), code) << "chunk " << position << " ending past the total size";
    }
    // With 0 bytes kept there is no head at all; with 2 there is a size word but no tag. Both must
    // fail before the missing bytes are read.
    for (const int kept : {0, 2}) {
      // The image (and its total size) ends at or just after the chunk's start.
      VoiceImage whole = VoiceImage::Builtin();
      const int end = whole.ChunkOffset(position) + kept;
      VoiceImage image(std::vector<std::uint8_t>(whole.Bytes().begin(), whole.Bytes().begin() + end));
      image.SetTotalSize(end);
      image.Rebalance();
      EXPECT_EQ(image.Load(), code) << "image ending " << kept << " bytes into chunk " << position;
    }
  }
}

TEST(LoadVoiceTest, ChunkTooSmallForWhatIsReadFromItFails) {
  struct Case {
    const char* name;
    std::function<void(VoiceImage&)> edit;
    int expected;
  };
  auto setCount = [](int position, int count) {
    return [position, count](VoiceImage& i) { i.SetU16(i.PayloadOffset(position), count); };
  };
  // Payload sizes leave out the 4-byte head, which is added here because ResizeChunk takes the
  // whole chunk's size.
  auto resize = [](int position, int payload) {
    return [position, payload](VoiceImage& i) { i.ResizeChunk(position, 4 + payload); };
  };
  auto grow = [](int position, int bytes) {
    return [position, bytes](VoiceImage& i) { i.ResizeChunk(position, i.ChunkSize(position) + bytes); };
  };
  // The chunk, shrunk, is the last one of the image: a read past it faults.
  auto last = [](int position, int payload) {
    return [position, payload](VoiceImage& i) {
      i.ResizeChunk(position, 4 + payload);
      i.TruncateAfterChunk(position);
    };
  };
  // Spare bytes at the end of a chunk are accepted, missing ones are not; the dictionary is the
  // exception, since its tables must fit exactly. 33 sets need 2 + 33 * 28 = 926 bytes where the
  // payload has 898, and 10 bursts need 1602 where it has 1442. A count of 0xFFFF is -1: its table
  // size would be negative and would pass a test for the upper limit alone, so negative counts
  // need their own refusal.
  const Case cases[] = {
      {"prosody payload 1221", resize(vf::kProsodyChunk, 1221), VELMORA2_VOICE_BAD_PROSODY},
      {"prosody payload 1223", resize(vf::kProsodyChunk, 1223), VELMORA2_OK},
      {"dictionary without its counts", resize(kDictionary, 5), VELMORA2_VOICE_BAD_TABLES},
      {"dictionary without its counts, at the image end", last(kDictionary, 5), VELMORA2_VOICE_BAD_TABLES},
      {"spectra without a count word", resize(vf::kSpectraChunk, 1), VELMORA2_VOICE_BAD_SPECTRA},
      {"spectra without a count word, at the image end", last(vf::kSpectraChunk, 1), VELMORA2_VOICE_BAD_SPECTRA},
      {"one set more than the chunk holds", setCount(vf::kSpectraChunk, 33), VELMORA2_VOICE_BAD_SPECTRA},
      {"negative set count", setCount(vf::kSpectraChunk, 0xFFFF), VELMORA2_VOICE_BAD_SPECTRA},
      {"last set cut short", grow(vf::kSpectraChunk, -1), VELMORA2_VOICE_BAD_SPECTRA},
      {"bytes after the last set", grow(vf::kSpectraChunk, 2), VELMORA2_OK},
      {"pulse payload one byte short", resize(vf::kPulseChunk, 1201), VELMORA2_VOICE_BAD_PULSE},
      {"pulse payload one byte long", resize(vf::kPulseChunk, 1203), VELMORA2_OK},
      {"noise payload one byte short", resize(vf::kNoiseChunk, 2047), VELMORA2_VOICE_BAD_NOISE},
      {"noise payload one byte long", resize(vf::kNoiseChunk, 2049), VELMORA2_OK},
      {"bursts without a count word", resize(vf::kBurstChunk, 1), VELMORA2_VOICE_BAD_BURSTS},
      {"one burst more than the chunk holds", setCount(vf::kBurstChunk, 10), VELMORA2_VOICE_BAD_BURSTS},
      {"negative burst count", setCount(vf::kBurstChunk, 0xFFFE), VELMORA2_VOICE_BAD_BURSTS},
      {"last burst cut short", grow(vf::kBurstChunk, -1), VELMORA2_VOICE_BAD_BURSTS},
      {"bytes after the last burst", grow(vf::kBurstChunk, 1), VELMORA2_OK},
  };
  for (const Case& c : cases) {
    VoiceImage image = VoiceImage::Builtin();
    c.edit(image);
    image.Rebalance();
    EXPECT_EQ(image.Load(), c.expected) << c.name;
  }
}

TEST(LoadVoiceTest, DictionaryTablesMustFillTheirChunk) {
  struct Case {
    const char* name;
    // Counted from the start of the dictionary's payload, not from the chunk's head.
    int countOffset;
    // The breakpoint count is a 16-bit word, while the two unit counts are single bytes.
    bool wide;
  };
  const Case cases[] = {
      {"one steady unit more", vf::kSteadyCountOffset, false},
      {"one transition unit more", vf::kTransitionCountOffset, false},
      {"one breakpoint more", vf::kBreakpointCountOffset, true},
  };
  // Only the count changes, not the tables, so they would need 8 more bytes for a unit or 4 more
  // for a breakpoint than the chunk has.
  for (const Case& c : cases) {
    VoiceImage image = VoiceImage::Builtin();
    const int at = image.PayloadOffset(kDictionary) + c.countOffset;
    if (c.wide) {
      image.SetU16(at, image.U16(at) + 1);
    } else {
      image.SetU8(at, image.U8(at) + 1);
    }
    image.Rebalance();
    EXPECT_EQ(image.Load(), VELMORA2_VOICE_BAD_TABLES) << c.name;
  }
}

TEST(LoadVoiceTest, DictionaryNeedsATransitionUnit) {
  // Dropping transition units keeps every table consistent; entry S, the
  // fallback of every transition lookup, must stay.
  for (const int keep : {1, 0}) {
    VoiceImage image = VoiceImage::Builtin();
    const int steady = image.SteadyCount();
    const int dropped = image.TransitionCount() - keep;
    // Units refer to rows and selectors by positions within those tables, so removing unit entries
    // does not disturb the references of the units that stay. Keeping one transition unit removes
    // 150 entries, 1200 bytes; keeping none removes 151. The count byte must be lowered to match,
    // or the tables would no longer fill the chunk.
    image.EraseInChunk(kDictionary, image.UnitOffset(steady + keep), dropped * vf::kUnitEntrySize);
    image.SetU8(image.PayloadOffset(kDictionary) + vf::kTransitionCountOffset, keep);
    image.Rebalance();
    EXPECT_EQ(image.Load(), keep == 0 ? VELMORA2_VOICE_BAD_TABLES : VELMORA2_OK) << keep;
  }
}

TEST(LoadVoiceTest, UnitReferencesMustStayInTheirTables) {
  const VoiceImage original = VoiceImage::Builtin();
  VoiceData builtin;
  ASSERT_EQ(builtin.LoadVoice(kBuiltinVoiceImage, true), VELMORA2_OK);
  const int sets = builtin.SetCount();
  const int bursts = builtin.BurstCount();
  // The selector cases need a unit that really has a row of the kind they edit, so these are
  // searched for instead of assuming fixed numbers.
  const int voiced = FindUnit(original, [](const vf::UnitFields& u) { return u.voicedRows > 0; });
  const int unvoiced = FindUnit(original, [](const vf::UnitFields& u) { return u.unvoicedRows > 0; });
  const int withBurst = FindUnit(original, [](const vf::UnitFields& u) { return u.hasBurst; });
  ASSERT_GE(voiced, 0);
  ASSERT_GE(unvoiced, 0);
  ASSERT_GE(withBurst, 0);

  struct Case {
    std::string name;
    std::function<void(VoiceImage&)> edit;
    int expected;
  };
  auto moveRows = [](int unit, int past) {
    return [unit, past](VoiceImage& i) {
      // With past 0 the unit's last row is the table's last row. A unit of 3 rows would start at
      // 1054 - 3 = 1051 and use 1051 to 1053; with past 1 it would also reach for row 1054, which
      // does not exist.
      SetBreakpointOffset(i, unit, i.BreakpointCount() - UnitAt(i, unit).RowCount() + past);
    };
  };
  // Moves the unit's selector bytes to the end of the table and makes them 0,
  // a valid set and burst number.
  auto moveSelectors = [](int unit, int past) {
    return [unit, past](VoiceImage& i) {
      const int rows = UnitAt(i, unit).RowCount();
      const int start = i.SelectorSize() - rows + past;
      SetSelectorOffset(i, unit, start);
      // Only the rows inside the table are cleared. With past 1 the last row falls on the byte
      // after the table, which belongs to the next chunk and keeps its value.
      for (int r = 0; r < rows - past; ++r) i.SetU8(i.SelectorOffset(start + r), 0);
    };
  };
  auto setSelector = [](int unit, int row, int value) {
    return [unit, row, value](VoiceImage& i) { i.SetU8(i.SelectorOffset(UnitAt(i, unit).selectorOffset + row), value); };
  };
  const vf::UnitFields u = UnitAt(original, unvoiced);
  const vf::UnitFields b = UnitAt(original, withBurst);
  // A unit's selector bytes lie in the order voiced rows, unvoiced rows, burst, so the first
  // unvoiced one comes right after the voiced ones and the burst's after both.
  const int firstUnvoiced = u.voicedRows;
  const int burstRow = b.voicedRows + b.unvoicedRows;
  std::vector<Case> cases = {
      {"rows ending at the table end", moveRows(0, 0), VELMORA2_OK},
      {"rows one past the table end", moveRows(0, 1), VELMORA2_VOICE_DAMAGED},
      {"selectors ending at the table end", moveSelectors(0, 0), VELMORA2_OK},
      {"selectors one past the table end", moveSelectors(0, 1), VELMORA2_VOICE_DAMAGED},
      // The byte after the selector table is the low byte of the spectral
      // chunk's size; made 0 it would pass for a set or burst number.
      {"selectors one past the table end, onto a 0",
       [moveSelectors](VoiceImage& i) {
         // Rounding the size up to a multiple of 256 turns 902 into 1024, 0x0400, whose low byte
         // is 0. In the unchanged image that byte is 0x86, or 134, which would be refused as a set
         // number anyway. With the 0, only a check of the table's bounds can refuse the unit. The
         // added bytes do no harm, since the spectral chunk may have some after its last set.
         i.ResizeChunk(vf::kSpectraChunk, (i.ChunkSize(vf::kSpectraChunk) + 255) / 256 * 256);
         moveSelectors(0, 1)(i);
       },
       VELMORA2_VOICE_DAMAGED},
      {"voiced selector naming the last set", setSelector(voiced, 0, sets - 1), VELMORA2_OK},
      {"voiced selector past the sets", setSelector(voiced, 0, sets), VELMORA2_VOICE_DAMAGED},
      {"voiced selector 251", setSelector(voiced, 0, 251), VELMORA2_VOICE_DAMAGED},
      {"unvoiced selector naming the last set", setSelector(unvoiced, firstUnvoiced, sets - 1), VELMORA2_OK},
      {"unvoiced selector past the sets", setSelector(unvoiced, firstUnvoiced, sets), VELMORA2_VOICE_DAMAGED},
      {"unvoiced selector 254 (a set number there)", setSelector(unvoiced, firstUnvoiced, 254),
       VELMORA2_VOICE_DAMAGED},
      {"burst selector naming the last burst", setSelector(withBurst, burstRow, bursts - 1), VELMORA2_OK},
      {"burst selector past the bursts", setSelector(withBurst, burstRow, bursts), VELMORA2_VOICE_DAMAGED},
  };
  // These values are markers in a voiced row, not set numbers, so the limit on sets does not apply
  // to them. 251 is the highest value still taken as a set number.
  for (const int marker : {252, 253, 254, 255}) {
    cases.push_back({"voiced marker " + std::to_string(marker), setSelector(voiced, 0, marker), VELMORA2_OK});
  }
  // 254 is left out because an unvoiced row reads it as a set number, and the voice has only 32
  // sets.
  for (const int marker : {252, 253, 255}) {
    cases.push_back(
        {"unvoiced marker " + std::to_string(marker), setSelector(unvoiced, firstUnvoiced, marker), VELMORA2_OK});
  }
  for (const Case& c : cases) {
    VoiceImage image = original;
    c.edit(image);
    image.Rebalance();
    EXPECT_EQ(image.Load(), c.expected) << c.name;
  }
}

TEST(LoadVoiceTest, UnitReferencesAreCheckedAfterEveryChunk) {
  // This image has one fault, in unit 0's rows. Each copy below adds a fault in a chunk, and the
  // status must change to that chunk's, even for the last one: references are followed only once
  // all the tables have been accepted.
  VoiceImage image = VoiceImage::Builtin();
  SetBreakpointOffset(image, 0, image.BreakpointCount() + 1);
  image.Rebalance();
  ASSERT_EQ(image.Load(), VELMORA2_VOICE_DAMAGED);

  VoiceImage badBursts = image;
  badBursts.SetU16(badBursts.ChunkOffset(vf::kBurstChunk) + vf::kChunkTagOffset, 0);
  badBursts.Rebalance();
  EXPECT_EQ(badBursts.Load(), VELMORA2_VOICE_BAD_BURSTS);

  VoiceImage badTables = image;
  const int field = badTables.PayloadOffset(kDictionary) + vf::kSelectorSizeOffset;
  badTables.SetU16(field, badTables.SelectorSize() + 1);
  badTables.Rebalance();
  EXPECT_EQ(badTables.Load(), VELMORA2_VOICE_BAD_TABLES);
}

TEST(LoadVoiceTest, ImageWithoutTotalSizeLoadsWhenItsTablesFit) {
  struct Case {
    const char* name;
    std::function<void(VoiceImage&)> edit;
    int expected;
  };
  const Case cases[] = {
      {"as built in", [](VoiceImage&) {}, VELMORA2_OK},
      {"bytes after the last chunk", [](VoiceImage& i) { i.AppendBytes({1, 2, 3}); }, VELMORA2_OK},
      {"short pulse table", [](VoiceImage& i) { i.ResizeChunk(vf::kPulseChunk, 4 + 1201); }, VELMORA2_VOICE_BAD_PULSE},
      {"too many sets", [](VoiceImage& i) { i.SetU16(i.PayloadOffset(vf::kSpectraChunk), 33); },
       VELMORA2_VOICE_BAD_SPECTRA},
      {"last chunk too small for its head", [](VoiceImage& i) { i.SetU16(i.ChunkOffset(vf::kBurstChunk), 2); },
       VELMORA2_VOICE_BAD_BURSTS},
      {"unit rows outside their table",
       [](VoiceImage& i) { SetBreakpointOffset(i, 0, i.BreakpointCount() + 1); }, VELMORA2_VOICE_DAMAGED},
  };
  // Without a total size there is no end to hold the chunks against and no sum, so the edits go in
  // without rebalancing. The checks inside each chunk and those of the unit references still
  // apply, with the same statuses.
  for (const int total : {0, 1}) {
    for (const Case& c : cases) {
      VoiceImage image = VoiceImage::Builtin();
      image.SetTotalSize(total);
      c.edit(image);
      EXPECT_EQ(image.Load(), c.expected) << c.name << ", total size " << total;
    }
  }
}

TEST(LoadVoiceTest, FailureKeepsTheFieldsNotYetRecorded) {
  const VoiceImage builtin = VoiceImage::Builtin();
  // The voice keeps pointers into both buffers at the end, so they are declared before it and
  // outlive it.
  const GuardedBytes first(builtin.Bytes());
  VoiceImage damaged = builtin;
  damaged.SetU16(damaged.PayloadOffset(vf::kSpectraChunk), 33);
  damaged.Rebalance();
  const GuardedBytes second(damaged.Bytes());

  VoiceData voice;
  ASSERT_EQ(voice.LoadVoice(first.data(), true), VELMORA2_OK);
  const std::uint8_t* oldSets = voice.SpectralSets();
  const int oldSetCount = voice.SetCount();
  const std::uint8_t* oldPulse = voice.PulseTable();
  // Fields are recorded chunk by chunk as each one passes, so a failed load leaves a mixture:
  // header, prosody and dictionary from the new image, spectra and pulse from the old one. After a
  // failure the old buffer is therefore still referred to and the voice is not consistent.
  ASSERT_EQ(voice.LoadVoice(second.data(), true), VELMORA2_VOICE_BAD_SPECTRA);
  EXPECT_EQ(voice.HeaderText(), second.data() + 4);
  EXPECT_EQ(voice.ProsodyBlock(), second.data() + damaged.PayloadOffset(vf::kProsodyChunk));
  EXPECT_EQ(voice.Dictionary(), second.data() + damaged.PayloadOffset(kDictionary));
  EXPECT_EQ(voice.SpectralSets(), oldSets);
  // The set count stays with its table; 33, the value that was refused, must not appear beside the
  // old sets.
  EXPECT_EQ(voice.SetCount(), oldSetCount);
  EXPECT_EQ(voice.PulseTable(), oldPulse);
}

}  // namespace
}  // namespace velmora2

/*
 * Checks that a voice image can be turned into editable JSON documents and back without losing a
 * byte, and that faulty documents are refused with a message that names the place. Images go
 * through LoadedVoice, which must report Ok before UnpackVoice fills a VoiceText; PackVoice then
 * builds the image again. The tests start from the built-in image and change either its bytes,
 * through VoiceImage, or its documents, through Value references. Some also write the documents to
 * a temporary directory and read them back, which adds line numbers to the messages.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/builtin_voice.h"
#include "voice/voice_format.h"
#include "tests/support/voice_image.h"
#include "tools/velmora2-voice/loaded_voice.h"
#include "tools/velmora2-voice/pack.h"
#include "tools/velmora2-voice/unpack.h"
#include "tools/velmora2-voice/voice_text.h"
#include "velmora2.h"

namespace velmora2 {
namespace tools {
namespace {

namespace vf = voice_format;
using json::Value;
using testing::VoiceImage;
using Bytes = std::vector<std::uint8_t>;

// Returns a fresh copy, so a test may damage or cut the bytes without touching the shared image.
Bytes BuiltinBytes() { return Bytes(kBuiltinVoiceImage, kBuiltinVoiceImage + kBuiltinVoiceImageSize); }

Bytes ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A voice that does not load is recorded as a failure here, and the function still goes on to
// return a value: the ASSERT macros would not compile in a function that returns something.
VoiceText Unpacked(const Bytes& image) {
  const LoadedVoice voice(image);
  EXPECT_TRUE(voice.Ok()) << voice.Problem();
  VoiceText text;
  UnpackVoice(voice, text);
  return text;
}

// pack(unpack(image)), or the pack error.
Bytes RoundTrip(const Bytes& image, std::string& error) {
  Bytes packed;
  // A failed pack yields an empty vector, which cannot equal a real image, so callers need only
  // compare the bytes and print the error.
  if (!PackVoice(Unpacked(image), packed, error)) packed.clear();
  return packed;
}

// A fresh directory under the test's temporary directory.
std::filesystem::path TemporaryDirectory(const std::string& name) {
  const char* base = std::getenv("TMPDIR");
  // The process id keeps test programs that run at the same time out of each other's directories.
  std::filesystem::path path = std::filesystem::path(base != nullptr ? base : "/tmp") /
                               ("velmora2_voice_test_" + name + "_" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left. The directory is not
  // created here: both callers pass the path to WriteVoiceText first, which therefore has to cope
  // with a path that does not exist.
  std::filesystem::remove_all(path);
  return path;
}

TEST(VoiceTextTest, PackOfUnpackGivesTheBuiltinVoiceBack) {
  std::string error;
  EXPECT_EQ(RoundTrip(BuiltinBytes(), error), BuiltinBytes()) << error;
}

TEST(VoiceTextTest, CommittedTextFormPacksToTheCommittedImage) {
  const std::filesystem::path voices = std::filesystem::path(VELMORA2_SOURCE_DIR) / "voices";
  VoiceText text;
  std::string error;
  ASSERT_TRUE(ReadVoiceText((voices / "default").string(), text, error)) << error;
  Bytes packed;
  ASSERT_TRUE(PackVoice(text, packed, error)) << error;
  EXPECT_EQ(packed, ReadFileBytes(voices / "default.voice"));
  // Together with the line above this ties three copies of the default voice to each other: the
  // text form, the image file and the array built into the library. Changing one means changing
  // all three.
  EXPECT_EQ(packed, BuiltinBytes());
}

TEST(VoiceTextTest, TextFormSurvivesTheFiles) {
  const std::filesystem::path directory = TemporaryDirectory("files");
  std::string error;
  ASSERT_TRUE(WriteVoiceText(directory.string(), Unpacked(BuiltinBytes()), error)) << error;
  VoiceText text;
  ASSERT_TRUE(ReadVoiceText(directory.string(), text, error)) << error;
  // Packing what was read back, instead of comparing documents, shows that writing and parsing the
  // JSON kept every value that the image depends on.
  Bytes packed;
  ASSERT_TRUE(PackVoice(text, packed, error)) << error;
  EXPECT_EQ(packed, BuiltinBytes());
  std::filesystem::remove_all(directory);
}

// Each case changes the built-in image into something unusual that the loader still accepts, then
// expects the round trip to return the same bytes. Data with no meaning of its own, such as bytes
// after a text's NUL, must therefore have a place in the documents.
TEST(VoiceTextTest, OddButLoadableImagesSurviveTheRoundTrip) {
  struct Case {
    const char* name;
    std::function<void(VoiceImage&)> edit;
    bool rebalance;
    const char* headerKey;  // a key the header document must then hold, or null
  };
  // The filler runs from 48 to 247, so it fits a byte and is never zero: offset 199 gives 48 + 199
  // = 247 and offset 200 starts again at 48. Zero filler could be lost without the comparison
  // pointing to it as clearly.
  auto fill = [](VoiceImage& image, int from, int to) {
    for (int offset = from; offset < to; ++offset) image.SetU8(offset, 0x30 + offset % 200);
  };
  // Grows a chunk by `bytes` of non-zero filler.
  auto grow = [fill](int position, int bytes) {
    return [fill, position, bytes](VoiceImage& i) {
      // The old size has to be read before the resize, because it marks where the new bytes begin.
      // With a size of 100 and 6 bytes to add, offsets 100 to 105 of the chunk are filled.
      const int size = i.ChunkSize(position);
      i.ResizeChunk(position, size + bytes);
      fill(i, i.ChunkOffset(position) + size, i.ChunkOffset(position) + size + bytes);
    };
  };
  // Writes at an offset from the start of the image and appends no terminator. The length comes
  // from the std::string, so a NUL inside the text is written too, as the cases with bytes after
  // the NUL need.
  auto setText = [](int offset, const std::string& bytes) {
    return [offset, bytes](VoiceImage& i) {
      for (std::size_t k = 0; k < bytes.size(); ++k) i.SetU8(offset + static_cast<int>(k), bytes[k]);
    };
  };
  const std::string mark(vf::kMakerMark, vf::kMakerMarkLength);
  const Case cases[] = {
      {"header trailing bytes", grow(vf::kHeaderChunk, 6), true, nullptr},
      {"prosody trailing bytes", grow(vf::kProsodyChunk, 3), true, nullptr},
      {"spectra trailing bytes", grow(vf::kSpectraChunk, 5), true, nullptr},
      {"pulse trailing bytes", grow(vf::kPulseChunk, 2), true, nullptr},
      {"noise trailing bytes", grow(vf::kNoiseChunk, 7), true, nullptr},
      {"burst trailing bytes", grow(vf::kBurstChunk, 1), true, nullptr},
      {"bytes after the last chunk, odd length", [](VoiceImage& i) { i.AppendBytes({9, 8, 7}); }, true, nullptr},
      {"total size 0, balance left as it is",
       [](VoiceImage& i) { i.SetTotalSize(0); i.SetU16(vf::kBalanceOffset, 0x1234); }, false, "total_size"},
      {"total size 1", [](VoiceImage& i) { i.SetTotalSize(1); }, false, "total_size"},
      {"bytes after the maker text's NUL",
       setText(vf::kHeaderTextOffset, mark + std::string("\0junk", 5)), true, "maker_text_hex"},
      {"maker text of 32 characters", setText(vf::kHeaderTextOffset, mark + std::string(26, 'z')), true,
       "maker_text"},
      {"maker text with a byte outside ASCII", setText(vf::kHeaderTextOffset, mark + "\x83\x4a"), true,
       "maker_text_hex"},
      {"maker text with quotes and backslashes", setText(vf::kHeaderTextOffset, mark + "\"\\"), true, "maker_text"},
      {"second text of 18 characters", setText(vf::kSecondTextOffset, std::string(18, 'q')), true, "second_text"},
      {"bytes after the second text's NUL", setText(vf::kSecondTextOffset, std::string("ab\0c", 4)), true,
       "second_text_hex"},
      {"negative word 36, largest time stamp",
       [](VoiceImage& i) {
         // The top bit makes this word negative when read as signed: 0x8001 is -32767. The two
         // writes after it set both halves of the time stamp to 0xFFFF, which gives 4294967295, a
         // value a signed 32-bit integer could not hold.
         i.SetU16(vf::kHeaderWord36Offset, 0x8001);
         i.SetU16(vf::kTimestampOffset, 0xFFFF);
         i.SetU16(vf::kTimestampOffset + 2, 0xFFFF);
       },
       true, nullptr},
      {"extreme samples and pulse ratio",
       [](VoiceImage& i) {
         const int pulse = i.PayloadOffset(vf::kPulseChunk);
         // The first word is written as it stands, while the next two are XORed with kSampleMask,
         // the form samples are stored in, so that they stand for -32768 and 32767.
         i.SetU16(pulse, 0x8000);
         i.SetU16(pulse + 2, 0x8000 ^ vf::kSampleMask);
         i.SetU16(pulse + 4, 0x7FFF ^ vf::kSampleMask);
       },
       true, nullptr},
      {"contour values at both ends",
       [](VoiceImage& i) {
         const int contour = i.PayloadOffset(vf::kProsodyChunk) + vf::kContourOffset;
         // As signed bytes, 0x80 and 0x7F are -128 and 127, the limits PackVoice names for contour
         // values; 255 has the bit pattern of -1.
         i.SetU8(contour, 255);
         i.SetU8(contour + 1, 0x80);
         i.SetU8(contour + 2, 0x7F);
       },
       true, nullptr},
  };
  for (const Case& c : cases) {
    VoiceImage image = VoiceImage::Builtin();
    c.edit(image);
    // An edit upsets the image's balance, so it is restored before loading. The two cases that
    // skip this have a total size of 0 or 1 and must load with the balance left as it is.
    if (c.rebalance) image.Rebalance();
    // Makes sure of the premise first: an image that the loader refused could not be unpacked, and
    // the comparison below would say nothing about the text form.
    ASSERT_EQ(image.Load(), VELMORA2_OK) << c.name;
    const VoiceText text = Unpacked(image.Bytes());
    if (c.headerKey != nullptr) {
      // Shows which form the unpacker chose, for example maker_text_hex when bytes follow the NUL,
      // where plain text would drop them. Equal bytes alone would not reveal this.
      EXPECT_NE(text.documents[vf::kHeaderChunk].Find(c.headerKey), nullptr) << c.name;
    }
    std::string error;
    EXPECT_EQ(RoundTrip(image.Bytes(), error), image.Bytes()) << c.name << ": " << error;
  }
}

TEST(VoiceTextTest, OnlyImagesThatLoadAreUnpacked) {
  Bytes damaged = BuiltinBytes();
  // Flipping a single bit is enough for the loader to report status 1000, and the problem text has
  // to carry that number.
  damaged[100] ^= 1;
  const LoadedVoice voice(damaged);
  EXPECT_FALSE(voice.Ok());
  EXPECT_EQ(voice.Status(), VELMORA2_VOICE_DAMAGED);
  EXPECT_NE(voice.Problem().find("status 1000"), std::string::npos) << voice.Problem();

  // Without a total size the image ends with its last chunk; a file that
  // stops short of that is refused although the loader accepts the bytes.
  VoiceImage unbounded = VoiceImage::Builtin();
  unbounded.SetTotalSize(0);
  Bytes cut = unbounded.Bytes();
  cut.resize(cut.size() - 2);
  const LoadedVoice shortFile(cut);
  // Status() gives the loader's answer alone, whereas Ok() also requires the file to hold the
  // whole image. Code that unpacks a voice must therefore ask Ok(), as two missing bytes at the
  // end leave the status at VELMORA2_OK.
  EXPECT_EQ(shortFile.Status(), VELMORA2_OK);
  EXPECT_FALSE(shortFile.Ok());
  EXPECT_NE(shortFile.Problem().find("holds only"), std::string::npos) << shortFile.Problem();

  // A file that is a few bytes of anything does not make the loader read
  // outside the copy.
  const LoadedVoice tiny(Bytes{0x40, 0x00, 0x54, 0xAA});
  EXPECT_EQ(tiny.Status(), VELMORA2_VOICE_DAMAGED);
}

// The document of `position` in the text form, for editing.
Value& Document(VoiceText& text, int position) { return text.documents[position]; }
// Returns a reference into the document, so assigning to the result edits the VoiceText itself.
// The key must already exist; new keys are added with Set.
Value& Member(Value& object, const char* key) {
  Value* member = object.Find(key);
  EXPECT_NE(member, nullptr) << key;
  return *member;
}

TEST(VoiceTextTest, PackNamesTheFirstProblem) {
  const VoiceText builtin = Unpacked(BuiltinBytes());
  const Value& firstSteady = builtin.documents[vf::kDictionaryChunk].Find("steady")->Items()[0];
  // Index of the first selector byte that the first steady unit uses. The case that plants a bad
  // selector needs an entry some unit refers to.
  const int firstSelector = static_cast<int>(firstSteady.Find("selector_offset")->AsInteger());
  struct Case {
    const char* name;
    std::function<void(VoiceText&)> edit;
    std::string message;
  };
  // The return type has to be spelled out: without it the lambda would return a copy of the unit,
  // and the edits would never reach the document.
  auto steady0 = [](VoiceText& t) -> Value& {
    return Member(Document(t, vf::kDictionaryChunk), "steady").Items()[0];
  };
  auto setUnitField = [steady0](const char* key, Value value) {
    // The key is captured as a pointer, which holds because the callers pass string literals. The
    // value is captured by copy, since the edit runs long after the argument is gone.
    return [steady0, key, value](VoiceText& t) { Member(steady0(t), key) = value; };
  };
  // Many cases use the first value past a limit, such as 16 for a range ending at 15. The two with
  // 4095 pass the range check of the field and fail the later one, because the unit's rows or
  // selector bytes then run past the end of their table.
  const Case cases[] = {
      {"voiced rows", setUnitField("voiced_rows", Value::Integer(16)),
       "units.json: steady[0].voiced_rows: 16 is outside 0 to 15"},
      {"unvoiced rows", setUnitField("unvoiced_rows", Value::Integer(8)),
       "units.json: steady[0].unvoiced_rows: 8 is outside 0 to 7"},
      {"breakpoint offset", setUnitField("breakpoint_offset", Value::Integer(4096)),
       "units.json: steady[0].breakpoint_offset: 4096 is outside 0 to 4095"},
      {"selector offset", setUnitField("selector_offset", Value::Integer(-1)),
       "units.json: steady[0].selector_offset: -1 is outside 0 to 4095"},
      {"duration as text", setUnitField("duration", Value::String("400")),
       "units.json: steady[0].duration: expected an integer, found string"},
      {"key class", [steady0](VoiceText& t) { Member(steady0(t), "key").Items()[1] = Value::Integer(256); },
       "units.json: steady[0].key[1]: 256 is outside 0 to 255"},
      {"rows past the breakpoint table", setUnitField("breakpoint_offset", Value::Integer(4095)),
       "lie outside the breakpoint table"},
      {"selector bytes past the selector table", setUnitField("selector_offset", Value::Integer(4095)),
       "lie outside the selector table"},
      {"a selector that names no set",
       [firstSelector](VoiceText& t) {
         Member(Document(t, vf::kDictionaryChunk), "selectors").Items()[firstSelector] = Value::Integer(200);
       },
       "names no spectral set"},
      {"selector byte", [](VoiceText& t) { Member(Document(t, vf::kDictionaryChunk), "selectors").Items()[3] = Value::Integer(256); },
       "units.json: selectors[3]: 256 is outside 0 to 255"},
      {"no transition unit", [](VoiceText& t) { Member(Document(t, vf::kDictionaryChunk), "transition").Items().clear(); },
       "at least one transition unit"},
      {"too many steady units",
       [](VoiceText& t) {
         std::vector<Value>& units = Member(Document(t, vf::kDictionaryChunk), "steady").Items();
         while (units.size() < 256) units.push_back(units.front());
       },
       "256 units; the table holds at most 255"},
      {"breakpoint weight", [](VoiceText& t) { Member(Document(t, vf::kDictionaryChunk), "breakpoints").Items()[0].Items()[2] = Value::Integer(300); },
       "units.json: breakpoints[0][2]: 300 is outside 0 to 255"},
      {"short pulse", [](VoiceText& t) { Member(Document(t, vf::kPulseChunk), "samples").Items().pop_back(); },
       "pulse.json: samples: expected 600 numbers, found 599"},
      {"noise sample", [](VoiceText& t) { Member(Document(t, vf::kNoiseChunk), "samples").Items()[5] = Value::Integer(40000); },
       "noise.json: samples[5]: 40000 is outside -32768 to 32767"},
      {"burst chunk too large",
       [](VoiceText& t) {
         // With 205 bursts the chunk comes to 32806 bytes, 39 above the limit of 32767, the
         // largest value of a signed 16-bit size.
         std::vector<Value>& bursts = Member(Document(t, vf::kBurstChunk), "bursts").Items();
         while (bursts.size() < 205) bursts.push_back(bursts.front());
       },
       "bursts.json: the chunk would be 32806 bytes; a chunk holds at most 32767"},
      {"missing set field",
       [](VoiceText& t) {
         Value& set = Member(Document(t, vf::kSpectraChunk), "sets").Items()[2];
         // Builds a copy without noise_level and assigns it only after the loop, because the loop
         // is still walking the members of the set being replaced.
         Value rebuilt = Value::Object();
         for (const auto& member : set.Members()) {
           if (member.first != "noise_level") rebuilt.Set(member.first, member.second);
         }
         set = rebuilt;
       },
       "sets.json: sets[2]: missing \"noise_level\""},
      {"unknown key", [](VoiceText& t) { Document(t, vf::kHeaderChunk).Set("colour", Value::Integer(1)); },
       "header.json: unknown key \"colour\""},
      {"maker text without the mark",
       [](VoiceText& t) { Member(Document(t, vf::kHeaderChunk), "maker_text") = Value::String("no mark"); },
       "header.json: maker_text: must contain the maker mark"},
      {"maker text too long",
       [](VoiceText& t) {
         // One character too many: the case above with the mark and 26 characters fills the 32
         // exactly, so 27 make 33.
         Member(Document(t, vf::kHeaderChunk), "maker_text") =
             Value::String(std::string(vf::kMakerMark) + std::string(27, 'x'));
       },
       "header.json: maker_text: longer than 32 characters"},
      {"maker text in both forms",
       [](VoiceText& t) { Document(t, vf::kHeaderChunk).Set("maker_text_hex", Value::String("00")); },
       "give \"maker_text\" or \"maker_text_hex\", not both"},
      {"odd hexadecimal text",
       [](VoiceText& t) { Member(Document(t, vf::kHeaderChunk), "trailing_hex") = Value::String("abc"); },
       "header.json: trailing_hex: not an even number of hexadecimal digits"},
      {"total size that is not the length",
       [](VoiceText& t) { Member(Document(t, vf::kHeaderChunk), "total_size") = Value::Integer(100); },
       "header.json: total_size: 100 is not the image's length"},
      {"bytes after an image without a total size",
       [](VoiceText& t) {
         // Both members are needed for this error. Trailing bytes are legal when the image states
         // its total size; with 0 the image ends at its last chunk, and nothing would tell that
         // more bytes belong to it.
         Member(Document(t, vf::kHeaderChunk), "total_size") = Value::Integer(0);
         Member(Document(t, vf::kHeaderChunk), "image_trailing_hex") = Value::String("00");
       },
       "header.json: image_trailing_hex: an image with a total size of 0 or 1 ends with its seventh chunk"},
      {"total size word", [](VoiceText& t) { Member(Document(t, vf::kHeaderChunk), "total_size") = Value::String("big"); },
       "header.json: total_size: expected \"auto\" or a number"},
      {"contour records", [](VoiceText& t) { Member(Document(t, vf::kProsodyChunk), "contour").Items().pop_back(); },
       "prosody.json: contour: expected 120 records, found 119"},
      {"gain", [](VoiceText& t) { Member(Document(t, vf::kProsodyChunk), "gain") = Value::Integer(128); },
       "prosody.json: gain: 128 is outside -128 to 127"},
      {"contour value", [](VoiceText& t) { Member(Document(t, vf::kProsodyChunk), "contour").Items()[4].Items()[3] = Value::Integer(200); },
       "prosody.json: contour[4][3]: contour values are -128 to 127"},
  };
  for (const Case& c : cases) {
    // Every case edits its own copy, so one case's fault cannot hide or cause the message of the
    // next.
    VoiceText text = builtin;
    c.edit(text);
    Bytes image;
    std::string error;
    EXPECT_FALSE(PackVoice(text, image, error)) << c.name;
    // Looks for part of the message, since some cases give only its telling words and leave out
    // the unit or offset.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
}

TEST(VoiceTextTest, PackProblemsInFilesCarryTheirLine) {
  const std::filesystem::path directory = TemporaryDirectory("lines");
  std::string error;
  ASSERT_TRUE(WriteVoiceText(directory.string(), Unpacked(BuiltinBytes()), error)) << error;
  // The first unit stands on line 3 of units.json.
  const std::filesystem::path units = directory / "units.json";
  std::ifstream in(units);
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed before the same file is opened again for writing below.
  in.close();
  // The opening quote in the search text keeps it from matching inside "unvoiced_rows".
  const std::size_t at = contents.find("\"voiced_rows\": ");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(std::count(contents.begin(), contents.begin() + static_cast<long>(at), '\n'), 2);
  // Replaces the text up to the next comma, which stays. No line feed is added or removed, so the
  // line numbers hold.
  contents.replace(at, contents.find(',', at) - at, "\"voiced_rows\": 99");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is read.
  std::ofstream(units) << contents;

  VoiceText text;
  // Reading succeeds because 99 is a well-formed integer; its range is checked only when packing.
  ASSERT_TRUE(ReadVoiceText(directory.string(), text, error)) << error;
  Bytes image;
  EXPECT_FALSE(PackVoice(text, image, error));
  // The ":3" comes from reading a file. The same kind of error in documents edited in memory, as
  // in the test above, starts with "units.json: " and no line.
  EXPECT_EQ(error, "units.json:3: steady[0].voiced_rows: 99 is outside 0 to 15");

  // Malformed JSON already stops the reading. Columns count from 1: the bracket after the second
  // comma, where a value should stand, is the 19th character.
  std::ofstream(directory / "noise.json") << "{\"samples\": [1, 2,]}";
  EXPECT_FALSE(ReadVoiceText(directory.string(), text, error));
  EXPECT_NE(error.find("noise.json: line 1, column 19: expected a value"), std::string::npos) << error;
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace tools
}  // namespace velmora2

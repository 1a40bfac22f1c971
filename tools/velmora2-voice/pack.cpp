// Packing the text form of a voice into an image.
#include "tools/velmora2-voice/pack.h"

#include <cstring>

#include "voice/voice_format.h"
#include "tools/velmora2-voice/json_fields.h"
#include "tools/velmora2-voice/loaded_voice.h"
#include "tools/velmora2-voice/unpack.h"

namespace velmora2 {
namespace tools {

namespace vf = voice_format;
using json::Value;

namespace {

// Turns the seven JSON documents of a voice into one binary image. Each packer reads its document
// through ObjectFields and returns bytes for its chunk; PackVoice joins them in chunk order, fills
// in the size and balance words, and loads the result as a last test. The packers share one
// Problems object, which keeps the first report. Reading goes on after a report with harmless
// values, so success is decided only at the end. Unit references are checked once the dictionary,
// spectra and bursts have all been read, because they cross those documents.
constexpr std::int64_t kInt8Min = -128;
constexpr std::int64_t kInt8Max = 127;
constexpr std::int64_t kUint8Max = 255;
constexpr std::int64_t kInt16Min = -32768;
constexpr std::int64_t kInt16Max = 32767;
constexpr std::int64_t kUint16Max = 65535;
// Held in 64 bits like the other limits, so a JSON number is compared before it is narrowed to its
// field.
constexpr std::int64_t kUint32Max = 4294967295;

using Bytes = std::vector<std::uint8_t>;

void PutU8(Bytes& out, std::int64_t v) { out.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
// Low byte first. A negative value keeps its two's complement pattern: -2 is written as FE FF.
void PutU16(Bytes& out, std::int64_t v) {
  PutU8(out, v);
  PutU8(out, v >> 8);
}
// Low half first, so 0x12345678 becomes 78 56 34 12.
void PutU32(Bytes& out, std::int64_t v) {
  PutU16(out, v);
  PutU16(out, v >> 16);
}
// Overwrites two bytes and never grows `out`, so offset + 1 must already lie inside it. PackVoice
// uses this to patch header words that are known only late.
void PutU16At(Bytes& out, std::size_t offset, std::int64_t v) {
  out[offset] = static_cast<std::uint8_t>(v & 0xFF);
  out[offset + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
void PutMaskedSamples(Bytes& out, const std::vector<std::int64_t>& samples) {
  // The value is cut to 16 bits before the XOR, so the upper sign bits of a negative sample are
  // gone before masking. Applying the same mask again gives the sample back.
  for (const std::int64_t s : samples) PutU16(out, (s & 0xFFFF) ^ vf::kSampleMask);
}

// Index("contour", 3) gives contour[3], and a nested call gives names such as breakpoints[4][1].
std::string Index(const std::string& name, std::size_t i) { return name + "[" + std::to_string(i) + "]"; }

// A text field of `size` bytes, given either as `name` (printable ASCII, at
// most `size` characters, NUL-padded) or as `name`_hex (exactly `size`
// bytes).
Bytes TextField(ObjectFields& fields, const std::string& name, int size) {
  const std::string hexName = name + "_hex";
  // Has also counts the member as read, so Finish does not report the form that was used.
  const bool plain = fields.Has(name);
  const bool hex = fields.Has(hexName);
  // Equal flags mean both forms or neither. The zeros returned have the full length, so fields
  // packed after this one keep their offsets.
  if (plain == hex) {
    fields.problems().Report(fields.File(), 0, "",
                             plain ? "give \"" + name + "\" or \"" + hexName + "\", not both"
                                   : "missing \"" + name + "\" (or \"" + hexName + "\")");
    return Bytes(static_cast<std::size_t>(size), 0);
  }
  if (hex) {
    Bytes bytes = fields.Hex(hexName);
    if (bytes.size() != static_cast<std::size_t>(size)) {
      fields.problems().Report(fields.File(), fields.LineOf(hexName), hexName,
                               "expected " + std::to_string(size) + " bytes, found " + std::to_string(bytes.size()));
    }
    // Changes the length only after a mismatch has been reported; the header layout depends on
    // exactly `size` bytes.
    bytes.resize(static_cast<std::size_t>(size), 0);
    return bytes;
  }
  const std::string text = fields.String(name);
  const int line = fields.LineOf(name);
  if (text.size() > static_cast<std::size_t>(size)) {
    fields.problems().Report(fields.File(), line, name,
                             "longer than " + std::to_string(size) + " characters");
  }
  for (const char c : text) {
    // Works whether char is signed or not: a byte above 0x7F is either negative, and so below
    // 0x20, or greater than 0x7E.
    if (c < 0x20 || c > 0x7E) {
      fields.problems().Report(fields.File(), line, name,
                               "holds a character that is not printable ASCII; use \"" + hexName + "\"");
      break;
    }
  }
  Bytes bytes(text.begin(), text.end());
  // Pads short text with NULs and cuts overlong text, which has been reported by now.
  bytes.resize(static_cast<std::size_t>(size), 0);
  return bytes;
}

// "auto" (returns true) or an integer in low..high.
bool AutoOrInteger(ObjectFields& fields, const std::string& key, std::int64_t low, std::int64_t high,
                   std::int64_t& value) {
  // A missing member or a string other than "auto" is reported and then handled as "auto". `value`
  // is written only when the function returns false, so the caller must look at the result first.
  const Value* member = fields.Member(key);
  if (member == nullptr) return true;
  if (member->kind() == Value::Kind::kString) {
    if (member->AsString() != "auto") {
      fields.problems().Report(fields.File(), member->line(), key, "expected \"auto\" or a number");
    }
    return true;
  }
  value = ReadInteger(*member, fields.File(), key, low, high, fields.problems());
  return false;
}

// The header in pieces, because its size, total size and balance depend on bytes that are added
// later. PackVoice puts `fixed` and `trailing` at the front of the image and `imageTrailing`
// behind the last chunk.
struct HeaderParts {
  Bytes fixed;           // the 64 fixed bytes, with total size and balance still 0
  Bytes trailing;        // header bytes after the fixed ones
  Bytes imageTrailing;   // bytes after the seventh chunk
  bool autoTotal = true;
  std::int64_t totalSize = 0;
  bool autoBalance = true;
  std::int64_t balance = 0;
};

// Appends the fixed fields strictly in image order, so the sequence of Put and Append calls is the
// layout. Moving one shifts all fields after it.
HeaderParts PackHeader(const Value& document, Problems& problems) {
  HeaderParts header;
  ObjectFields fields(document, VoiceText::kFileNames[vf::kHeaderChunk], "", problems);
  Bytes& out = header.fixed;
  // Holds the place of the chunk size, which also covers the trailing bytes and is patched in by
  // PackVoice.
  PutU16(out, 0);
  PutU16(out, vf::kChunkTags[vf::kHeaderChunk]);
  const Bytes makerText = TextField(fields, "maker_text", vf::kHeaderTextSize);
  // Only the text before the first NUL is searched, so a mark placed behind a NUL does not count.
  std::size_t textLength = 0;
  while (textLength < makerText.size() && makerText[textLength] != 0) ++textLength;
  bool marked = false;
  // The mark may start anywhere. The bound keeps each comparison inside the text, and a text
  // shorter than the mark gives no pass at all and is reported as unmarked.
  for (std::size_t start = 0; start + vf::kMakerMarkLength <= textLength; ++start) {
    marked = marked || std::memcmp(&makerText[start], vf::kMakerMark, vf::kMakerMarkLength) == 0;
  }
  if (!marked) {
    problems.Report(fields.File(), 0, "maker_text",
                    std::string("must contain the maker mark \"") + vf::kMakerMark + "\" before its first NUL");
  }
  Append(out, makerText);
  PutU16(out, fields.Integer("word_36", kInt16Min, kInt16Max));
  Append(out, TextField(fields, "second_text", vf::kSecondTextSize));
  PutU32(out, fields.Integer("timestamp", 0, kUint32Max));
  header.autoTotal = AutoOrInteger(fields, "total_size", 0, kUint16Max, header.totalSize);
  header.autoBalance = AutoOrInteger(fields, "balance", 0, kUint16Max, header.balance);
  // Places for the total size and the balance, filled in after the last chunk has been appended.
  PutU16(out, 0);
  PutU16(out, 0);
  header.trailing = fields.Hex("trailing_hex");
  header.imageTrailing = fields.Hex("image_trailing_hex");
  fields.Finish();
  return header;
}

// Unlike the appending packers, this one fills a zeroed block of fixed size by offset. The offsets
// count from the start of the payload, since AppendChunk adds the chunk head afterwards.
Bytes PackProsody(const Value& document, Problems& problems) {
  ObjectFields fields(document, VoiceText::kFileNames[vf::kProsodyChunk], "", problems);
  Bytes block(vf::kProsodyPayloadSize, 0);
  // The cast stores a negative gain as two's complement, so -3 becomes FD.
  block[vf::kGainOffset] = static_cast<std::uint8_t>(fields.Integer("gain", kInt8Min, kInt8Max));
  block[vf::kScaledBaseOffset] = static_cast<std::uint8_t>(fields.Integer("scaled_base", kInt8Min, kInt8Max));
  PutU16At(block, vf::kBaseOffset, fields.Integer("base", kInt16Min, kInt16Max));
  PutU16At(block, vf::kDeclinationOffset, fields.Integer("declination", kInt16Min, kInt16Max));
  PutU16At(block, vf::kQuestionRiseOffset, fields.Integer("question_rise", kInt16Min, kInt16Max));
  block[vf::kProsodyByte8Offset] = static_cast<std::uint8_t>(fields.Integer("byte_8", 0, kUint8Max));
  const std::vector<Value>& contour = fields.List("contour");
  if (contour.size() != vf::kContourRecordCount) {
    problems.Report(fields.File(), fields.LineOf("contour"), "contour",
                    "expected " + std::to_string(vf::kContourRecordCount) + " records, found " +
                        std::to_string(contour.size()));
  }
  // Both bounds are needed: a table of the wrong length is reported but still walked, and extra
  // records must not be written past their place in the block.
  for (std::size_t r = 0; r < contour.size() && r < vf::kContourRecordCount; ++r) {
    const std::string name = Index("contour", r);
    // One range has to serve two kinds of value, so it spans both and is narrowed below. A 200 is
    // accepted as the first value of a record but refused in any later place.
    const std::vector<std::int64_t> record =
        ReadIntegerList(contour[r], fields.File(), name, vf::kContourRecordSize, kInt8Min, kUint8Max, problems);
    const std::size_t at = vf::kContourOffset + r * vf::kContourRecordSize;
    if (record[0] < 0) problems.Report(fields.File(), contour[r].line(), name + "[0]", "the stretch point is 0 to 255");
    for (std::size_t k = 1; k < record.size(); ++k) {
      if (record[k] > kInt8Max) {
        problems.Report(fields.File(), contour[r].line(), Index(name, k), "contour values are -128 to 127");
      }
    }
    for (std::size_t k = 0; k < record.size(); ++k) block[at + k] = static_cast<std::uint8_t>(record[k] & 0xFF);
  }
  // Written after the contour table: the first two levels share their bytes
  // with the last three values of record 119.
  const std::vector<std::int64_t> levels = fields.IntegerList("start_levels", vf::kStartLevelCount, kInt16Min, kInt16Max);
  for (int i = 0; i < vf::kStartLevelCount; ++i) {
    // The level table is addressed by type, and the first type stored is kFirstStartLevelType, so
    // levels[0] goes to that type's slot and not to the base itself.
    PutU16At(block, static_cast<std::size_t>(vf::kStartLevelBase + 2 * (vf::kFirstStartLevelType + i)), levels[i]);
  }
  // Extra bytes follow the fixed block, so the payload can be longer than kProsodyPayloadSize but
  // never shorter.
  Append(block, fields.Hex("trailing_hex"));
  fields.Finish();
  return block;
}

// A unit together with its path and line in the JSON, kept so that CheckUnits can still name the
// place after the document has been read.
struct PackedUnit {
  std::string field;
  int line = 0;
  vf::UnitFields fields{};
};

// The finished payload, plus the units, selector bytes and breakpoint row count in the form
// CheckUnits needs, so that it does not have to decode the payload again.
struct Dictionary {
  Bytes payload;
  std::vector<PackedUnit> units;
  Bytes selectors;
  std::size_t breakpoints = 0;
};

PackedUnit PackUnit(const Value& value, const std::string& file, const std::string& field, Problems& problems) {
  PackedUnit unit;
  unit.field = field;
  unit.line = value.line();
  // A unit that is not an object comes back with zeroed fields, so the unit list keeps the length
  // announced by the counts.
  if (!ExpectObject(value, file, field, problems)) return unit;
  ObjectFields fields(value, file, field, problems);
  const std::vector<std::int64_t> key = fields.IntegerList("key", 2, 0, kUint8Max);
  vf::UnitFields& u = unit.fields;
  u.firstKey = static_cast<int>(key[0]);
  u.secondKey = static_cast<int>(key[1]);
  u.duration = static_cast<int>(fields.Integer("duration", 0, kUint16Max));
  u.voicedRows = static_cast<int>(fields.Integer("voiced_rows", 0, vf::kMaxVoicedRows));
  u.unvoicedRows = static_cast<int>(fields.Integer("unvoiced_rows", 0, vf::kMaxUnvoicedRows));
  u.hasBurst = fields.Bool("burst");
  // Both offsets are limited here because PutUnit shifts them left by four inside a 16-bit word; a
  // larger one would lose its top bits.
  u.breakpointOffset = static_cast<int>(fields.Integer("breakpoint_offset", 0, vf::kMaxTableOffset));
  u.selectorOffset = static_cast<int>(fields.Integer("selector_offset", 0, vf::kMaxTableOffset));
  fields.Finish();
  return unit;
}

void PutUnit(Bytes& out, const vf::UnitFields& u) {
  PutU8(out, u.firstKey);
  PutU8(out, u.secondKey);
  PutU16(out, u.duration);
  // Each of these two words carries a table offset from bit 4 upwards, so the row count and the
  // burst flag have to fit in the four bits below. In the second word, 5 voiced rows at breakpoint
  // offset 3 give 5 | 48 = 53.
  PutU16(out, u.unvoicedRows | (u.hasBurst ? vf::kBurstFlag : 0) | (u.selectorOffset << 4));
  PutU16(out, u.voicedRows | (u.breakpointOffset << 4));
}

// Lays the payload out as unit counts, table sizes, steady units, transition units, breakpoint
// rows and selector bytes. Nothing in it marks where a table begins, so the counts and this order
// are what locate each one.
Dictionary PackUnits(const Value& document, Problems& problems) {
  Dictionary dictionary;
  ObjectFields fields(document, VoiceText::kFileNames[vf::kDictionaryChunk], "", problems);
  const std::string& file = fields.File();
  const std::vector<Value>& steady = fields.List("steady");
  const std::vector<Value>& transition = fields.List("transition");
  // The count is stored in one byte, so 256 units would be written as 0.
  if (steady.size() > kUint8Max) {
    problems.Report(file, fields.LineOf("steady"), "steady",
                    std::to_string(steady.size()) + " units; the table holds at most 255");
  }
  if (transition.size() > kUint8Max) {
    problems.Report(file, fields.LineOf("transition"), "transition",
                    std::to_string(transition.size()) + " units; the table holds at most 255");
  }
  if (transition.empty() && fields.problems().Ok()) {
    problems.Report(file, fields.LineOf("transition"), "transition",
                    "at least one transition unit is needed (entry S stands for every unknown transition)");
  }
  // Steady units go first and transition units second, the order in which the payload holds them.
  // CheckUnits later walks both as one list.
  for (std::size_t i = 0; i < steady.size(); ++i) {
    dictionary.units.push_back(PackUnit(steady[i], file, Index("steady", i), problems));
  }
  for (std::size_t i = 0; i < transition.size(); ++i) {
    dictionary.units.push_back(PackUnit(transition[i], file, Index("transition", i), problems));
  }
  const std::vector<Value>& breakpoints = fields.List("breakpoints");
  // Both table sizes are 16-bit words, so 65536 entries would be written as 0.
  if (breakpoints.size() > kUint16Max) {
    problems.Report(file, fields.LineOf("breakpoints"), "breakpoints",
                    std::to_string(breakpoints.size()) + " rows; the table holds at most 65535");
  }
  dictionary.breakpoints = breakpoints.size();
  // A count of -1 accepts any length; the limit is checked separately below.
  const std::vector<std::int64_t> selectors = fields.IntegerList("selectors", -1, 0, kUint8Max);
  if (selectors.size() > kUint16Max) {
    problems.Report(file, fields.LineOf("selectors"), "selectors",
                    std::to_string(selectors.size()) + " bytes; the table holds at most 65535");
  }
  // Can run before the packing below, because every member has been asked for by now.
  fields.Finish();

  Bytes& out = dictionary.payload;
  PutU8(out, static_cast<std::int64_t>(steady.size()));
  PutU8(out, static_cast<std::int64_t>(transition.size()));
  PutU16(out, static_cast<std::int64_t>(breakpoints.size()));
  PutU16(out, static_cast<std::int64_t>(selectors.size()));
  for (const PackedUnit& unit : dictionary.units) PutUnit(out, unit.fields);
  for (std::size_t i = 0; i < breakpoints.size(); ++i) {
    // All three values are read with the 16-bit range that the first one needs, and the other two
    // are then held to a byte. A row of 300, 12, 40 is stored as 2C 01 0C 28.
    const std::vector<std::int64_t> row =
        ReadIntegerList(breakpoints[i], file, Index("breakpoints", i), 3, 0, kUint16Max, problems);
    for (std::size_t k = 1; k < 3; ++k) {
      if (row[k] > kUint8Max) {
        problems.Report(file, breakpoints[i].line(), Index(Index("breakpoints", i), k),
                        std::to_string(row[k]) + " is outside 0 to 255");
      }
    }
    PutU16(out, row[0]);
    PutU8(out, row[1]);
    PutU8(out, row[2]);
  }
  for (const std::int64_t s : selectors) dictionary.selectors.push_back(static_cast<std::uint8_t>(s));
  Append(out, dictionary.selectors);
  return dictionary;
}

// Hands back the number of sets as well, because the selectors in the dictionary can only be
// checked against it. The count needs no limit of its own: AppendChunk refuses the chunk for its
// size long before a 16-bit count could wrap.
Bytes PackSpectra(const Value& document, Problems& problems, int& setCount) {
  ObjectFields fields(document, VoiceText::kFileNames[vf::kSpectraChunk], "", problems);
  const std::vector<Value>& sets = fields.List("sets");
  setCount = static_cast<int>(sets.size());
  Bytes out;
  PutU16(out, setCount);
  for (std::size_t s = 0; s < sets.size(); ++s) {
    const std::string name = Index("sets", s);
    // Stopping is enough, since only the first problem is kept and the payload will not be used.
    if (!ExpectObject(sets[s], fields.File(), name, problems)) break;
    ObjectFields set(sets[s], fields.File(), name, problems);
    for (const std::int64_t q : set.IntegerList("lsp", vf::kLspCount, kInt16Min, kInt16Max)) PutU16(out, q);
    PutU16(out, set.Integer("pulse_level", kInt16Min, kInt16Max));
    PutU16(out, set.Integer("noise_level", kInt16Min, kInt16Max));
    // The words left in a set after the noise level; the extra 1 accounts for the noise level word
    // itself.
    const int spareWords = vf::kSpectralSetWords - vf::kNoiseLevelWord - 1;
    for (const std::int64_t w : set.IntegerList("spare", spareWords, kInt16Min, kInt16Max)) PutU16(out, w);
    set.Finish();
  }
  Append(out, fields.Hex("trailing_hex"));
  fields.Finish();
  return out;
}

// The ratio is stored plainly in front; only the samples are masked.
Bytes PackPulse(const Value& document, Problems& problems) {
  ObjectFields fields(document, VoiceText::kFileNames[vf::kPulseChunk], "", problems);
  Bytes out;
  PutU16(out, fields.Integer("pulse_ratio", kInt16Min, kInt16Max));
  PutMaskedSamples(out, fields.IntegerList("samples", vf::kPulseSampleCount, kInt16Min, kInt16Max));
  Append(out, fields.Hex("trailing_hex"));
  fields.Finish();
  return out;
}

// No word goes before the samples, so the payload starts directly with masked data.
Bytes PackNoise(const Value& document, Problems& problems) {
  ObjectFields fields(document, VoiceText::kFileNames[vf::kNoiseChunk], "", problems);
  Bytes out;
  PutMaskedSamples(out, fields.IntegerList("samples", vf::kNoiseSampleCount, kInt16Min, kInt16Max));
  Append(out, fields.Hex("trailing_hex"));
  fields.Finish();
  return out;
}

// A count word, then the waveforms one after another, each of kBurstSampleCount samples. As in
// PackSpectra, the count is handed back for CheckUnits and the chunk size limits it.
Bytes PackBursts(const Value& document, Problems& problems, int& burstCount) {
  ObjectFields fields(document, VoiceText::kFileNames[vf::kBurstChunk], "", problems);
  const std::vector<Value>& bursts = fields.List("bursts");
  burstCount = static_cast<int>(bursts.size());
  Bytes out;
  PutU16(out, burstCount);
  for (std::size_t b = 0; b < bursts.size(); ++b) {
    // Each waveform is a bare array and not an object, so it is read without ObjectFields and
    // there are no member names to finish.
    PutMaskedSamples(out, ReadIntegerList(bursts[b], fields.File(), Index("bursts", b), vf::kBurstSampleCount,
                                          kInt16Min, kInt16Max, problems));
  }
  Append(out, fields.Hex("trailing_hex"));
  fields.Finish();
  return out;
}

// The second number is the last row itself, not one past it: Rows(10, 4) gives 10 to 13.
std::string Rows(int first, int count) {
  return std::to_string(first) + " to " + std::to_string(first + count - 1);
}

// Every unit's rows and selector bytes must lie in their tables, its set
// selectors must name sets and its burst selector a burst waveform.
void CheckUnits(const Dictionary& dictionary, int setCount, int burstCount, Problems& problems) {
  const std::string file = VoiceText::kFileNames[vf::kDictionaryChunk];
  const int breakpoints = static_cast<int>(dictionary.breakpoints);
  const int selectorSize = static_cast<int>(dictionary.selectors.size());
  for (const PackedUnit& unit : dictionary.units) {
    const vf::UnitFields& u = unit.fields;
    const int rows = u.RowCount();
    // A unit may end exactly at the end of the table. With 100 rows, offset 98 and 5 rows reach
    // 103, so rows 98 to 102 are reported.
    if (u.breakpointOffset + rows > breakpoints) {
      problems.Report(file, unit.line, unit.field,
                      "rows " + Rows(u.breakpointOffset, rows) + " lie outside the breakpoint table (" +
                          std::to_string(breakpoints) + " rows)");
      return;
    }
    // This has to come before the loop below, which indexes the selector bytes without a further
    // test.
    if (u.selectorOffset + rows > selectorSize) {
      problems.Report(file, unit.line, unit.field,
                      "selector bytes " + Rows(u.selectorOffset, rows) + " lie outside the selector table (" +
                          std::to_string(selectorSize) + " bytes)");
      return;
    }
    for (int r = 0; r < rows; ++r) {
      const int at = u.selectorOffset + r;
      const int selector = dictionary.selectors[static_cast<std::size_t>(at)];
      const std::string where = " (selectors[" + std::to_string(at) + "])";
      // Rows are ordered voiced, unvoiced, burst. Past the first two groups the selector is a
      // waveform number, and the rules for spectral sets do not apply.
      if (r >= u.voicedRows + u.unvoicedRows) {
        if (selector >= burstCount) {
          problems.Report(file, unit.line, unit.field,
                          "burst selector " + std::to_string(selector) + where + " names no burst waveform (there are " +
                              std::to_string(burstCount) + ")");
        }
        continue;
      }
      const bool voiced = r < u.voicedRows;
      // Values from kFirstSelectorMarker up are markers and name no set. The exception is
      // kNoSpectralBreakpoint, which is a marker in a voiced row only; in an unvoiced row it is
      // checked as an ordinary set number.
      const bool namesSet = selector < vf::kFirstSelectorMarker || (!voiced && selector == vf::kNoSpectralBreakpoint);
      if (namesSet && selector >= setCount) {
        problems.Report(file, unit.line, unit.field,
                        std::string(voiced ? "voiced" : "unvoiced") + " selector " + std::to_string(selector) + where +
                            " names no spectral set (there are " + std::to_string(setCount) + ")");
      }
    }
  }
}

// Puts the chunk head in front of `payload` and appends the chunk.
void AppendChunk(Bytes& image, int position, const Bytes& payload, Problems& problems) {
  // The size word counts the head too, so a payload of 100 bytes gives 104. Adding it to a chunk's
  // offset leads to the next chunk, which is how LoadedVoice walks the image.
  const std::size_t size = vf::kChunkHeadSize + payload.size();
  // The size is read back as a signed 16-bit number, hence the limit of 32767.
  if (size > vf::kMaxChunkSize) {
    problems.Report(VoiceText::kFileNames[position], 0, "",
                    "the chunk would be " + std::to_string(size) + " bytes; a chunk holds at most 32767");
  }
  PutU16(image, static_cast<std::int64_t>(size));
  PutU16(image, vf::kChunkTags[position]);
  Append(image, payload);
}

}  // namespace

// The image is built to the end even after a problem, so `image` may hold unusable bytes when this
// returns false. `error` is set only in that case.
bool PackVoice(const VoiceText& text, std::vector<std::uint8_t>& image, std::string& error) {
  Problems problems;
  HeaderParts header = PackHeader(text.documents[vf::kHeaderChunk], problems);
  const Bytes prosody = PackProsody(text.documents[vf::kProsodyChunk], problems);
  const Dictionary dictionary = PackUnits(text.documents[vf::kDictionaryChunk], problems);
  int setCount = 0;
  const Bytes spectra = PackSpectra(text.documents[vf::kSpectraChunk], problems, setCount);
  const Bytes pulse = PackPulse(text.documents[vf::kPulseChunk], problems);
  const Bytes noise = PackNoise(text.documents[vf::kNoiseChunk], problems);
  int burstCount = 0;
  const Bytes bursts = PackBursts(text.documents[vf::kBurstChunk], problems, burstCount);
  // Skipped after a problem, because offsets and counts may then be substitutes for values that
  // could not be read and would not be worth checking.
  if (problems.Ok()) CheckUnits(dictionary, setCount, burstCount, problems);

  // The header's trailing bytes belong to its chunk, so they are added before its size is taken.
  image = header.fixed;
  Append(image, header.trailing);
  const std::size_t headerSize = image.size();
  if (headerSize > vf::kMaxChunkSize) {
    problems.Report(VoiceText::kFileNames[vf::kHeaderChunk], 0, "trailing_hex",
                    "the header chunk would be " + std::to_string(headerSize) + " bytes; a chunk holds at most 32767");
  }
  PutU16At(image, vf::kChunkSizeOffset, static_cast<std::int64_t>(headerSize));
  // The order of these calls must match the chunk positions, since the loading side finds each
  // chunk only by stepping over the ones before it.
  AppendChunk(image, vf::kProsodyChunk, prosody, problems);
  AppendChunk(image, vf::kDictionaryChunk, dictionary.payload, problems);
  AppendChunk(image, vf::kSpectraChunk, spectra, problems);
  AppendChunk(image, vf::kPulseChunk, pulse, problems);
  AppendChunk(image, vf::kNoiseChunk, noise, problems);
  AppendChunk(image, vf::kBurstChunk, bursts, problems);
  Append(image, header.imageTrailing);

  const std::string headerFile = VoiceText::kFileNames[vf::kHeaderChunk];
  if (header.autoTotal) {
    // An image of 70000 bytes cannot state its length in 16 bits, so "auto" fails here, while an
    // explicit 0 leaves the image without a bound.
    if (image.size() > kUint16Max) {
      problems.Report(headerFile, 0, "total_size",
                      "the image is " + std::to_string(image.size()) +
                          " bytes, more than the field holds; give 0 for an image without a bound");
    }
    header.totalSize = static_cast<std::int64_t>(image.size());
  } else if (header.totalSize < 2 && !header.imageTrailing.empty()) {
    problems.Report(headerFile, 0, "image_trailing_hex",
                    "an image with a total size of 0 or 1 ends with its seventh chunk; leave this empty");
  } else if (header.totalSize >= 2 && static_cast<std::size_t>(header.totalSize) != image.size()) {
    problems.Report(headerFile, 0, "total_size",
                    std::to_string(header.totalSize) + " is not the image's length " + std::to_string(image.size()) +
                        "; give \"auto\", or 0 or 1 for no bound");
  }
  PutU16At(image, vf::kTotalSizeOffset, header.totalSize);
  // Comes last because "auto" computes the word from the whole image, so chunk sizes and total
  // size must already be in place. The balance field itself is still 0 at that moment.
  PutU16At(image, vf::kBalanceOffset, header.autoBalance ? BalanceWord(image.data(), image.size()) : header.balance);

  if (problems.Ok()) {
    // Runs the library's own loader with its integrity test over the result, so a balance or total
    // size given as a number is tested along with the rest. A failure here is reported like any
    // other problem.
    const LoadedVoice loaded(image);
    if (!loaded.Ok()) problems.Report(headerFile, 0, "", "the packed image does not load: " + loaded.Problem());
  }
  if (!problems.Ok()) {
    error = problems.Message();
    return false;
  }
  return true;
}

}  // namespace tools
}  // namespace velmora2

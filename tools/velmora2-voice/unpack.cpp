// Unpacking a voice image into its text form.
#include "tools/velmora2-voice/unpack.h"

#include <utility>

#include "voice/little_endian.h"
#include "voice/voice_format.h"
#include "tools/velmora2-voice/hex_text.h"

namespace velmora2 {
namespace tools {

namespace vf = voice_format;
using json::Value;

namespace {

// Turns a loaded voice image into JSON documents, one per chunk. UnpackVoice hands each chunk's
// start and payload size to the builder for that chunk, which reads the known fields in place and,
// where a chunk may be longer than its fields, keeps the rest as hexadecimal. Nothing here checks
// bounds: offsets and counts are used as the loader accepted them, so the image must have loaded
// first. BalanceWord also serves Header, to decide whether the stored word needs to be spelled
// out.
Value Integer(std::int64_t v) { return Value::Integer(v); }
Value Hex(const std::uint8_t* bytes, std::size_t count) { return Value::String(HexText(bytes, count)); }
// The cast makes the top bit a sign, so 0xFF is written as -1 and 0x80 as -128.
Value SignedByte(std::uint8_t byte) { return Integer(static_cast<std::int8_t>(byte)); }

// A text field of `size` bytes: as a string when it is printable ASCII up to
// its first NUL and only NULs follow, otherwise as hexadecimal under
// `name` + "_hex".
void SetTextField(Value& object, const char* name, const std::uint8_t* field, int size) {
  // A field filled to its last byte has no NUL, so the scan also stops at `size`.
  int length = 0;
  while (length < size && field[length] != 0) ++length;
  bool plain = true;
  for (int i = 0; i < length; ++i) plain = plain && field[i] >= 0x20 && field[i] <= 0x7E;
  // A byte after the first NUL would be lost in a string: "AB", NUL, "C" therefore goes out as
  // hexadecimal.
  for (int i = length; i < size; ++i) plain = plain && field[i] == 0;
  if (plain) {
    object.Set(name, Value::String(std::string(reinterpret_cast<const char*>(field), length)));
  } else {
    object.Set(std::string(name) + "_hex", Hex(field, size));
  }
}

// `i` counts samples from the start of `table`, not bytes, so the caller must pass the address of
// sample 0.
Value SampleList(const std::uint8_t* table, int count) {
  Value samples = Value::Array();
  for (int i = 0; i < count; ++i) samples.Push(Integer(vf::UnmaskedSample(table, i)));
  return samples;
}

Value Header(const LoadedVoice& voice) {
  const std::uint8_t* image = voice.Image();
  Value header = Value::Object();
  SetTextField(header, "maker_text", image + vf::kHeaderTextOffset, vf::kHeaderTextSize);
  header.Set("word_36", Integer(ReadS16(image + vf::kHeaderWord36Offset)));
  SetTextField(header, "second_text", image + vf::kSecondTextOffset, vf::kSecondTextSize);
  header.Set("timestamp", Integer(ReadU32(image + vf::kTimestampOffset)));
  const int totalSize = ReadU16(image + vf::kTotalSizeOffset);
  // 0 and 1 are kept as numbers because the loader reads them as "no bound"; "auto" would have the
  // packer compute a real size in their place.
  header.Set("total_size", totalSize >= 2 ? Value::String("auto") : Integer(totalSize));
  const std::uint16_t balance = ReadU16(image + vf::kBalanceOffset);
  // BalanceWord leaves the stored word out of its sum, so this compares it with an independent
  // result. A word that does not balance the image is kept as a number and survives repacking.
  header.Set("balance", balance == BalanceWord(image, voice.ImageSize()) ? Value::String("auto")
                                                                         : Integer(balance));
  const int headerSize = voice.ChunkSize(vf::kHeaderChunk);
  // Both sizes include the chunk head. The loader refuses a header shorter than kHeaderSize, so
  // the count is 0 or more.
  header.Set("trailing_hex", Hex(image + vf::kHeaderSize, headerSize - vf::kHeaderSize));
  // The chunks lie end to end with the bursts last, so the end of that chunk is the end of the
  // chain.
  const std::size_t chainEnd = static_cast<std::size_t>(voice.ChunkOffset(vf::kBurstChunk) +
                                                        voice.ChunkSize(vf::kBurstChunk));
  // The subtraction is unsigned and relies on the image reaching at least to `chainEnd`.
  header.Set("image_trailing_hex", Hex(image + chainEnd, voice.ImageSize() - chainEnd));
  return header;
}

// `block` is the payload, just past the chunk head, and the field offsets count from there.
Value Prosody(const std::uint8_t* block, int payloadSize) {
  Value prosody = Value::Object();
  prosody.Set("gain", SignedByte(block[vf::kGainOffset]));
  prosody.Set("scaled_base", SignedByte(block[vf::kScaledBaseOffset]));
  prosody.Set("base", Integer(ReadS16(block + vf::kBaseOffset)));
  prosody.Set("declination", Integer(ReadS16(block + vf::kDeclinationOffset)));
  prosody.Set("question_rise", Integer(ReadS16(block + vf::kQuestionRiseOffset)));
  prosody.Set("byte_8", Integer(block[vf::kProsodyByte8Offset]));
  // The reference returned by Set is used up before the next Set on the same object; the other
  // builders keep to this order too.
  Value& contour = prosody.Set("contour", Value::Array());
  for (int record = 0; record < vf::kContourRecordCount; ++record) {
    const std::uint8_t* bytes = block + vf::kContourOffset + record * vf::kContourRecordSize;
    Value& row = contour.Push(Value::Array());
    row.Push(Integer(bytes[0]));
    // Byte 0 is unsigned and already pushed; the signed values occupy bytes 1 to
    // kContourValueCount.
    for (int k = 1; k <= vf::kContourValueCount; ++k) row.Push(SignedByte(bytes[k]));
  }
  Value& levels = prosody.Set("start_levels", Value::Array());
  for (int i = 0; i < vf::kStartLevelCount; ++i) {
    const int type = vf::kFirstStartLevelType + i;
    // kStartLevelBase is where type 0 would lie, so the offset is scaled by `type` and not by `i`.
    levels.Push(Integer(ReadS16(block + vf::kStartLevelBase + 2 * type)));
  }
  prosody.Set("trailing_hex", Hex(block + vf::kProsodyPayloadSize, payloadSize - vf::kProsodyPayloadSize));
  return prosody;
}

// Decodes with the same ReadUnitFields the loader uses for its reference checks, so both see the
// same field values.
Value Unit(const std::uint8_t* entry) {
  const vf::UnitFields fields = vf::ReadUnitFields(entry);
  Value unit = Value::Object();
  Value& key = unit.Set("key", Value::Array());
  key.Push(Integer(fields.firstKey));
  key.Push(Integer(fields.secondKey));
  unit.Set("duration", Integer(fields.duration));
  unit.Set("voiced_rows", Integer(fields.voicedRows));
  unit.Set("unvoiced_rows", Integer(fields.unvoicedRows));
  unit.Set("burst", Value::Bool(fields.hasBurst));
  unit.Set("breakpoint_offset", Integer(fields.breakpointOffset));
  unit.Set("selector_offset", Integer(fields.selectorOffset));
  return unit;
}

// Needs no payload size and writes no trailing bytes, because the loader requires the tables to
// end exactly where the chunk ends.
Value Units(const VoiceData& voice) {
  Value steady = Value::Array();
  Value transition = Value::Array();
  const int steadyCount = voice.SteadyCount();
  // One table holds the steady units first, then the transition units. With 3 steady and 2
  // transition units, entries 0 to 2 go to `steady` and 3 to 4 to `transition`.
  for (int i = 0; i < steadyCount + voice.TransitionCount(); ++i) {
    (i < steadyCount ? steady : transition).Push(Unit(voice.UnitTable() + i * vf::kUnitEntrySize));
  }
  Value units = Value::Object();
  units.Set("steady", std::move(steady));
  units.Set("transition", std::move(transition));
  Value& breakpoints = units.Set("breakpoints", Value::Array());
  for (int i = 0; i < voice.BreakpointCount(); ++i) {
    const std::uint8_t* row = voice.BreakpointTable() + i * vf::kBreakpointSize;
    Value& item = breakpoints.Push(Value::Array());
    item.Push(Integer(ReadU16(row)));
    item.Push(Integer(row[2]));
    item.Push(Integer(row[3]));
  }
  Value& selectors = units.Set("selectors", Value::Array());
  // Selectors stay raw bytes: set numbers, markers from 252 up and burst numbers are not told
  // apart here.
  for (int i = 0; i < voice.SelectorTableSize(); ++i) selectors.Push(Integer(voice.SelectorTable()[i]));
  return units;
}

Value Spectra(const VoiceData& voice, int payloadSize) {
  Value spectra = Value::Object();
  Value& sets = spectra.Set("sets", Value::Array());
  for (int s = 0; s < voice.SetCount(); ++s) {
    const std::uint8_t* set = voice.SpectralSets() + s * vf::kSpectralSetSize;
    Value& item = sets.Push(Value::Object());
    Value& lsp = item.Set("lsp", Value::Array());
    for (int k = 0; k < vf::kLspCount; ++k) lsp.Push(Integer(ReadS16(set + 2 * k)));
    item.Set("pulse_level", Integer(ReadS16(set + 2 * vf::kPulseLevelWord)));
    item.Set("noise_level", Integer(ReadS16(set + 2 * vf::kNoiseLevelWord)));
    Value& spare = item.Set("spare", Value::Array());
    // Keeps the words after the noise level up to the end of the set, so that they are not lost in
    // packing.
    for (int w = vf::kNoiseLevelWord + 1; w < vf::kSpectralSetWords; ++w) spare.Push(Integer(ReadS16(set + 2 * w)));
  }
  // Counted from the payload start, so it includes the count field; with no sets it is just
  // kSetCountSize.
  const int used = vf::kSetCountSize + voice.SetCount() * vf::kSpectralSetSize;
  // SpectralSets() points past the count field, so stepping back by kSetCountSize gives the
  // payload start that `used` counts from.
  spectra.Set("trailing_hex", Hex(voice.SpectralSets() - vf::kSetCountSize + used, payloadSize - used));
  return spectra;
}

Value Pulse(const VoiceData& voice, int payloadSize) {
  Value pulse = Value::Object();
  pulse.Set("pulse_ratio", Integer(voice.PulseRatio()));
  pulse.Set("samples", SampleList(voice.PulseTable(), vf::kPulseSampleCount));
  const int used = vf::kPulseRatioSize + vf::kPulseSampleCount * vf::kSampleSize;
  pulse.Set("trailing_hex", Hex(voice.PulseTable() - vf::kPulseRatioSize + used, payloadSize - used));
  return pulse;
}

Value Noise(const VoiceData& voice, int payloadSize) {
  Value noise = Value::Object();
  noise.Set("samples", SampleList(voice.NoiseTable(), vf::kNoiseSampleCount));
  const int used = vf::kNoiseSampleCount * vf::kSampleSize;
  // No field precedes the noise samples, so the table is itself the payload start and needs no
  // step back.
  noise.Set("trailing_hex", Hex(voice.NoiseTable() + used, payloadSize - used));
  return noise;
}

Value Bursts(const VoiceData& voice, int payloadSize) {
  Value bursts = Value::Object();
  Value& list = bursts.Set("bursts", Value::Array());
  for (int b = 0; b < voice.BurstCount(); ++b) {
    // Each burst is passed by its own start address, so its sample index begins at 0 again.
    list.Push(SampleList(voice.BurstTable() + b * vf::kBurstSampleCount * vf::kSampleSize, vf::kBurstSampleCount));
  }
  const int used = vf::kBurstCountSize + voice.BurstCount() * vf::kBurstSampleCount * vf::kSampleSize;
  bursts.Set("trailing_hex", Hex(voice.BurstTable() - vf::kBurstCountSize + used, payloadSize - used));
  return bursts;
}

}  // namespace

std::uint16_t BalanceWord(const std::uint8_t* image, std::size_t size) {
  std::uint32_t sum = 0;
  // An odd last byte is left out, as in the loader's own word sum.
  for (std::size_t word = 0; word < size / 2; ++word) {
    if (2 * word != vf::kBalanceOffset) sum += ReadU16(image + 2 * word);
  }
  // Negates the sum modulo 65536: a sum of 0x1A3F0 keeps 0xA3F0 and gives 0x5C10. When the low
  // half is 0, the cast turns 0x10000 into 0.
  return static_cast<std::uint16_t>(0x10000 - (sum & 0xFFFF));
}

void UnpackVoice(const LoadedVoice& loaded, VoiceText& text) {
  const VoiceData& voice = loaded.Voice();
  // ChunkSize counts the chunk head, while the table pointers start after it, so the head is taken
  // off here.
  auto payloadSize = [&loaded](int position) { return loaded.ChunkSize(position) - vf::kChunkHeadSize; };
  text.documents[vf::kHeaderChunk] = Header(loaded);
  text.documents[vf::kProsodyChunk] = Prosody(voice.ProsodyBlock(), payloadSize(vf::kProsodyChunk));
  text.documents[vf::kDictionaryChunk] = Units(voice);
  text.documents[vf::kSpectraChunk] = Spectra(voice, payloadSize(vf::kSpectraChunk));
  text.documents[vf::kPulseChunk] = Pulse(voice, payloadSize(vf::kPulseChunk));
  text.documents[vf::kNoiseChunk] = Noise(voice, payloadSize(vf::kNoiseChunk));
  text.documents[vf::kBurstChunk] = Bursts(voice, payloadSize(vf::kBurstChunk));
}

}  // namespace tools
}  // namespace velmora2

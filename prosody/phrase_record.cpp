// PhraseRecord: a view of one accent phrase's record.
#include "prosody/phrase_record.h"

#include "text/symbol_table.h"

namespace velmora2 {

namespace {

constexpr int kLevelOffset = 4;

// Each byte widens to int before the shift, so the result lies in 0 to 65535 and is never
// negative; bytes 0x00, 0x04 read as 1024.
int ReadU16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

// A negative value comes back from ReadU16 as a large positive one: -1 is stored as FF FF and read
// as 65535.
void WriteU16(std::uint8_t* p, int value) {
  p[0] = static_cast<std::uint8_t>(value & 0xFF);
  p[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

int PhraseRecord::Level() const { return ReadU16(bytes_ + kLevelOffset); }

void PhraseRecord::SetLevel(int level) { WriteU16(bytes_ + kLevelOffset, level); }

int PhraseRecord::MoraPitch(int i) const { return ReadU16(bytes_ + kHeaderBytes + kItemBytes * i); }

void PhraseRecord::SetMoraPitch(int i, int pitch) { WriteU16(bytes_ + kHeaderBytes + kItemBytes * i, pitch); }

void PhraseRecord::WriteOpeningHeader() {
  bytes_[0] = static_cast<std::uint8_t>(kTag);
  bytes_[1] = 0;
  SetAccent(0);
  SetEndingType(kFullStopMark);
  SetLevel(kUnitLevel);
}

// The count byte would wrap from 255 to 0, so the caller checks kMaxMorae and the room in the
// store first.
void PhraseRecord::AppendMora(int code) {
  const int i = Count();
  SetMoraPitch(i, 0);
  bytes_[kHeaderBytes + kItemBytes * i + 2] = static_cast<std::uint8_t>(code);
  bytes_[1] = static_cast<std::uint8_t>(i + 1);
}

}  // namespace velmora2

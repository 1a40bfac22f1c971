// ProsodyParameters: the fields of a voice's prosody block.
#include "prosody/prosody_parameters.h"

#include "voice/little_endian.h"
#include "voice/voice_format.h"

namespace velmora2 {

namespace {

namespace vf = voice_format;

// The cast to a signed byte extends the sign, so 0xFF reads as -1 and not 255.
int ReadS8(const std::uint8_t* p) { return static_cast<std::int8_t>(*p); }

}  // namespace

int ProsodyParameters::Gain() const { return ReadS8(block_ + vf::kGainOffset); }

int ProsodyParameters::ScaledBase() const { return ReadS8(block_ + vf::kScaledBaseOffset); }

int ProsodyParameters::Base() const { return ReadS16(block_ + vf::kBaseOffset); }

int ProsodyParameters::Declination() const { return ReadS16(block_ + vf::kDeclinationOffset); }

int ProsodyParameters::QuestionRise() const { return ReadS16(block_ + vf::kQuestionRiseOffset); }

// Read without sign extension, unlike the contour values that follow it in the same record.
int ProsodyParameters::StretchPoint(int record) const {
  return block_[vf::kContourOffset + vf::kContourRecordSize * record];
}

int ProsodyParameters::ContourEntry(int record, int position) const {
  // The 1 skips the stretch point: record 3, position 2 is byte 10 * 3 + 1 + 2 = 33 of the contour
  // area. Neither index is checked.
  return ReadS8(block_ + vf::kContourOffset + vf::kContourRecordSize * record + 1 + position);
}

// The base stands for t = 0, so t = 2 reads 4 bytes past it.
int ProsodyParameters::StartLevel(int t) const { return ReadS16(block_ + vf::kStartLevelBase + 2 * t); }

}  // namespace velmora2

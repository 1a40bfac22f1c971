// ProsodyParameters: the fields of a voice's prosody block that the pitch
// and unit stages read. The block is the payload of the voice image's
// prosody chunk; every field is signed and little-endian.
//
//   offset  width  field
//   0       int8   gain: pitch units (1/64 Hz) per contour step
//   1       int8   scaled base: the part of the base pitch, in Hz, that the
//                  phrase level scales
//   2       int16  base: base pitch in Hz
//   4       int16  declination: level factor per accent phrase, in 1/1024
//   6       int16  question rise, in Hz
//   9       120 contour records of 10 bytes: byte 0 the stretch point
//                  (uint8), bytes 1 to 9 the contour values v[0] to v[8]
//                  (int8)
//   1202+2t int16  start level (1/1024) after a breath group of ending
//                  type t, for t = 2 to 9
//
// The first two start levels share their bytes with the last three values
// of contour record 119, which the contour lookup never reads.
#ifndef VELMORA2_PROSODY_PROSODY_PARAMETERS_H
#define VELMORA2_PROSODY_PROSODY_PARAMETERS_H

#include <cstdint>

namespace velmora2 {

class ProsodyParameters {
 public:
  // `block` is the prosody block of a loaded voice (VoiceData::ProsodyBlock).
  explicit ProsodyParameters(const std::uint8_t* block) : block_(block) {}

  int Gain() const;
  int ScaledBase() const;
  int Base() const;
  int Declination() const;
  int QuestionRise() const;

  // Stretch point of contour record `record` (0 to 119).
  int StretchPoint(int record) const;
  // Contour value v[position] of record `record` (0 to 119), position 0 to 8.
  int ContourEntry(int record, int position) const;

  // Level of the first phrase of a breath group whose previous group had
  // ending type `t` (2 to 9).
  int StartLevel(int t) const;
  // Four start levels have a second role.
  // The lowest level the declination reaches (start level of t = 3).
  int LevelFloor() const { return StartLevel(3); }
  // Level of a one-phrase breath group ending with "." after a pause mark
  // (t = 4).
  int SingleFullStopLevel() const { return StartLevel(4); }
  // Level restored after a phrase ending with ";" (t = 5).
  int SemicolonLevel() const { return StartLevel(5); }
  // Level of a one-phrase breath group ending with "," or "、" after a
  // pause mark (t = 6).
  int SingleCommaLevel() const { return StartLevel(6); }

 private:
  const std::uint8_t* block_;
};

}  // namespace velmora2

#endif

// PhraseRecord: a view of one accent phrase's record in the phrase record
// store. The record is bytes: a 6-byte header followed by one 4-byte item
// per mora.
//
//   byte 0      tag (171), never read
//   byte 1      count: number of mora items
//   byte 2      accent: morae before the last accent mark; 0 = no nucleus
//   byte 3      ending type: the mark code that closed the phrase
//   bytes 4-5   phrase level, 1024 = 1.0, little-endian
//   item i, at byte 6 + 4i:
//     bytes 0-1 pitch target in 1/64 Hz, 0 = not assigned, little-endian
//     byte 2    the mora's SymbolCode
//     byte 3    spare, never written or read
//
// Records start at any even byte of the store, so the 16-bit fields are
// assembled from bytes. The view never checks the item index; callers stay
// within [0, Count()).
#ifndef VELMORA2_PROSODY_PHRASE_RECORD_H
#define VELMORA2_PROSODY_PHRASE_RECORD_H

#include <cstdint>

namespace velmora2 {

class PhraseRecord {
 public:
  static constexpr int kHeaderBytes = 6;
  static constexpr int kItemBytes = 4;
  // The count is one byte.
  static constexpr int kMaxMorae = 255;
  static constexpr int kTag = 171;
  // 1.0 in 1/1024.
  static constexpr int kUnitLevel = 1024;

  // No record.
  PhraseRecord() = default;
  explicit PhraseRecord(std::uint8_t* bytes) : bytes_(bytes) {}

  bool IsNone() const { return bytes_ == nullptr; }
  std::uint8_t* Bytes() const { return bytes_; }
  // 6 + 4 * Count(): the distance to the next record.
  int SizeBytes() const { return kHeaderBytes + kItemBytes * Count(); }

  int Count() const { return bytes_[1]; }
  int Accent() const { return bytes_[2]; }
  int EndingType() const { return bytes_[3]; }
  int Level() const;
  // Stores the low 16 bits of `level`.
  void SetLevel(int level);

  int MoraPitch(int i) const;
  // Stores the low 16 bits of `pitch`.
  void SetMoraPitch(int i, int pitch);
  int MoraCode(int i) const { return bytes_[kHeaderBytes + kItemBytes * i + 2]; }

 private:
  // The store writes the header and the items; other stages only set the
  // level and the pitch targets.
  friend class PhraseRecordList;

  // Writes the header of an empty record: no morae, no accent, ending type
  // 8, level 1024.
  void WriteOpeningHeader();
  // Writes item Count() with pitch 0 and `code`, and counts it.
  void AppendMora(int code);
  void SetAccent(int accent) { bytes_[2] = static_cast<std::uint8_t>(accent); }
  void SetEndingType(int ending) { bytes_[3] = static_cast<std::uint8_t>(ending); }

  std::uint8_t* bytes_ = nullptr;
};

}  // namespace velmora2

#endif

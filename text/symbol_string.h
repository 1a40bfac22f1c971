// SymbolString: the bounded string of symbol codes that the whole utterance
// is read into. It owns no memory; it is a view over the first 2048 bytes of
// the call's work area.
#ifndef VELMORA2_TEXT_SYMBOL_STRING_H
#define VELMORA2_TEXT_SYMBOL_STRING_H

#include <cstdint>

namespace velmora2 {

class SymbolString {
 public:
  // At most this many codes are stored by Push and AppendCodes.
  static constexpr int kCapacity = 2047;
  // Size of the buffer that Attach expects.
  static constexpr int kBufferBytes = 2048;

  // Uses `buffer` (kBufferBytes bytes) as storage and clears the string.
  void Attach(std::uint8_t* buffer);
  // Empties the string and writes a zero into its first byte.
  void Clear();
  // Appends one code; 200 when kCapacity codes are already stored.
  int Push(int code);
  // Pushes each byte of a zero-terminated code string; the first failure
  // returns 200 and keeps the codes appended before it.
  int AppendCodes(const std::uint8_t* codes);

  int Length() const { return length_; }
  // The code at `pos`, or 0 outside the string.
  int At(int pos) const;
  // Overwrites the code at a valid position.
  void SetAt(int pos, int code);
  // First position in [from, to) holding `code`, or -1.
  int Find(int from, int to, int code) const;
  // Removes the code at `pos` when 0 <= pos < Length(); otherwise nothing.
  void Erase(int pos);
  // Inserts `code` at `pos` when 0 <= pos <= Length() and a byte of the
  // buffer is free; otherwise nothing.
  void Insert(int pos, int code);
  // Start of the accent phrase holding `pos`: the position after the
  // nearest phrase mark (codes 3 to 9) at or before `pos`, 0 when there is
  // none, -1 when `pos` is outside the string.
  int PhraseStart(int pos) const;

 private:
  std::uint8_t* buffer_ = nullptr;
  std::int16_t length_ = 0;
};

}  // namespace velmora2

#endif

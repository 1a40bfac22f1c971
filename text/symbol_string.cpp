// SymbolString: the bounded string of symbol codes of the utterance.
#include "text/symbol_string.h"

#include <cstring>

#include "velmora2.h"

namespace velmora2 {

void SymbolString::Attach(std::uint8_t* buffer) {
  buffer_ = buffer;
  Clear();
}

void SymbolString::Clear() {
  length_ = 0;
  buffer_[0] = 0;
}

int SymbolString::Push(int code) {
  if (length_ >= kCapacity) return VELMORA2_TEXT_TOO_LONG;
  buffer_[length_] = static_cast<std::uint8_t>(code);
  ++length_;
  return VELMORA2_OK;
}

int SymbolString::AppendCodes(const std::uint8_t* codes) {
  for (; *codes != 0; ++codes) {
    const int status = Push(*codes);
    if (status != VELMORA2_OK) return status;
  }
  return VELMORA2_OK;
}

int SymbolString::At(int pos) const {
  if (pos < 0 || pos >= length_) return 0;
  return buffer_[pos];
}

// Unlike At, this does not check `pos`; the caller must pass one from 0 to Length() - 1.
void SymbolString::SetAt(int pos, int code) { buffer_[pos] = static_cast<std::uint8_t>(code); }

int SymbolString::Find(int from, int to, int code) const {
  for (int pos = from < 0 ? 0 : from; pos < to && pos < length_; ++pos) {
    if (buffer_[pos] == static_cast<std::uint8_t>(code)) return pos;
  }
  return -1;
}

void SymbolString::Erase(int pos) {
  if (pos < 0 || pos >= length_) return;
  std::memmove(buffer_ + pos, buffer_ + pos + 1, static_cast<std::size_t>(length_ - pos - 1));
  --length_;
}

void SymbolString::Insert(int pos, int code) {
  // The buffer holds one byte more than kCapacity, so an insertion after a
  // removal may bring the string to kBufferBytes codes, never further.
  if (pos < 0 || pos > length_ || length_ >= kBufferBytes) return;
  std::memmove(buffer_ + pos + 1, buffer_ + pos, static_cast<std::size_t>(length_ - pos));
  buffer_[pos] = static_cast<std::uint8_t>(code);
  ++length_;
}

int SymbolString::PhraseStart(int pos) const {
  if (pos < 0 || pos >= length_) return -1;
  for (int i = pos; i >= 0; --i) {
    // A mark at `pos` itself counts: with codes 20, 5, 30, positions 1 and 2 both give 2, position
    // 0 gives 0.
    if (buffer_[i] >= 3 && buffer_[i] <= 9) return i + 1;
  }
  return 0;
}

}  // namespace velmora2

// NumberReader: reads one number tag into the SymbolString, in the tag's
// place. The tag reader makes a fresh one for every tag. Its operations fall
// into three groups, each in its own source file:
//   digit strings (NUM), digit by digit in pairs: digit_string_reader.cpp;
//   quantities (NUMK), in number words with large units: quantity_reader.cpp;
//   the whole-word readings of a few counters: counter_reader.cpp, which
//   also holds the counter steps of counter_reader.h.
// Every operation returns a status: 0, or the first failure, which ends the
// reading with the codes appended before it left in place.
#ifndef VELMORA2_TEXT_NUMBER_READER_H
#define VELMORA2_TEXT_NUMBER_READER_H

#include "text/symbol_string.h"

namespace velmora2 {

class NumberReader {
 public:
  explicit NumberReader(SymbolString& symbols) : symbols_(symbols) {}

  // --- Digit strings ---

  // The reading of NUM: `value` (writable, zero-terminated; null fails with
  // 100) is cut in place at every "." and "-" into groups of digits. Each
  // group is read in pairs; "." reads as てん plus ";", "-" as "、". 108 for
  // a character other than a digit, 100 for a group of 82 digits or more.
  int ReadDigitString(char* value);
  // One group of digits between separators (zero-terminated). Every
  // character is checked before anything is appended.
  int ReadDigitGroup(const char* digits);
  // Appends the reading of the next `count` digits (0 nothing, 1 a digit
  // alone, 2 a pair, 3 a triple), then `mark` unless it is 0. `digits` is
  // advanced past the digits used.
  int AppendDigitCodes(int count, const char*& digits, int mark);

  // --- Quantities ---

  // The reading of NUMK. `value` (writable; null fails with 100) may hold a
  // decimal point; `counter` and `mode` are null when the tag lacks them.
  int ReadQuantity(char* value, const char* counter, const char* mode);
  // The integer `digits` in groups of four with まん, おく and ちょう; the
  // counter follows the last non-zero digit. Only the last sixteen
  // characters are read.
  int ReadInteger(const char* digits, const char* counter, const char* mode);
  // Four digit characters, thousands first, at `groupOffset` (0, 4, 8 or
  // 12) digits from the right of the number. `isLast`: the group holds the
  // number's last non-zero digit, whose word takes the unit and the counter.
  int ReadFourDigitGroup(const char* group, int groupOffset, const char* counter,
                         const char* mode, bool isLast);
  // The word of the digit of `group` at `position` (digits from the right
  // of the whole number, 0 = ones), with its unit word, and the counter
  // and its sound changes when a counter is given.
  int ReadNumberWord(const char* group, int position, const char* counter, const char* mode,
                     bool isLast);
  // Appends a number word, its unit word and the counter (romanized texts,
  // each possibly null), placing the accent mark at the 1-based mora
  // `accent` counted over all three (0: none). With `geminate` the word's
  // last mora becomes a geminate.
  int AppendNumberWord(const char* word, const char* unit, const char* counter, int accent,
                       bool geminate);
  // Appends the codes of a romanized text, counting its morae on from
  // `runningCount`; the accent mark goes after the mora whose count equals
  // `accent`, or before it when it is a moraic nasal, geminate or long
  // vowel. 100 for a spelling with no code.
  int AppendSpelledWord(const char* romanized, int accent, int& runningCount);

  // --- Whole-word readings ---

  // The readings of one and two persons (にん) and of the days of the month
  // (にち). Returns true when the digits and the counter select one; then
  // `status` holds the status of appending it.
  bool ReadSpecialCounter(const char* digits, const char* counter, int* status);

 private:
  SymbolString& symbols_;
};

}  // namespace velmora2

#endif

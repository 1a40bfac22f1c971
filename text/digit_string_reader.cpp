// Digit strings, read digit by digit in pairs the way telephone numbers and
// codes are read: the second digit of a pair carries the accent.
#include <cstddef>

#include "data/digit_tables.h"
#include "text/number_reader.h"
#include "velmora2.h"

namespace velmora2 {
namespace {

constexpr int kGroupBoundaryMark = 4;  // "/"
constexpr int kPauseMark = 7;          // "、"

// A run of six or more digits is read four at a time; the twentieth such
// step fails the group, so that 81 digits are the most a group may hold.
constexpr int kMaxFourDigitSteps = 19;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int DigitValue(char c) { return c - '0'; }

}  // namespace

int NumberReader::ReadDigitString(char* value) {
  if (value == nullptr) return VELMORA2_BAD_NUMBER;
  char* group = value;
  for (char* p = value;; ++p) {
    const char c = *p;
    if (c != '\0' && c != '.' && c != '-') continue;
    *p = '\0';
    int status = ReadDigitGroup(group);
    if (status != VELMORA2_OK || c == '\0') return status;
    status = c == '.' ? symbols_.AppendCodes(kDecimalPointCodes) : symbols_.Push(kPauseMark);
    if (status != VELMORA2_OK) return status;
    group = p + 1;
  }
}

int NumberReader::ReadDigitGroup(const char* digits) {
  // A size: a group may be longer than an int counts.
  std::size_t n = 0;
  for (; digits[n] != '\0'; ++n) {
    if (!IsDigit(digits[n])) return VELMORA2_NOT_A_DIGIT;
  }
  int status = VELMORA2_OK;
  for (int steps = 1; n >= 6; ++steps, n -= 4) {
    status = AppendDigitCodes(2, digits, kGroupBoundaryMark);
    if (status == VELMORA2_OK) status = AppendDigitCodes(2, digits, kPauseMark);
    if (status != VELMORA2_OK) return status;
    if (steps > kMaxFourDigitSteps) return VELMORA2_BAD_NUMBER;
  }
  switch (n) {
    case 5:
      status = AppendDigitCodes(2, digits, kGroupBoundaryMark);
      return status == VELMORA2_OK ? AppendDigitCodes(3, digits, 0) : status;
    case 4:
      status = AppendDigitCodes(2, digits, kGroupBoundaryMark);
      return status == VELMORA2_OK ? AppendDigitCodes(2, digits, 0) : status;
    default:
      return AppendDigitCodes(static_cast<int>(n), digits, 0);
  }
}

int NumberReader::AppendDigitCodes(int count, const char*& digits, int mark) {
  int status = VELMORA2_OK;
  switch (count) {
    case 1:
      status = symbols_.AppendCodes(kSingleDigitCodes[DigitValue(digits[0])]);
      break;
    case 2:
      status = symbols_.AppendCodes(kPairFirstCodes[DigitValue(digits[0])]);
      if (status == VELMORA2_OK) status = symbols_.AppendCodes(kPairSecondCodes[DigitValue(digits[1])]);
      break;
    case 3:
      status = symbols_.AppendCodes(kPairFirstCodes[DigitValue(digits[0])]);
      if (status == VELMORA2_OK) status = symbols_.AppendCodes(kPairSecondCodes[DigitValue(digits[1])]);
      if (status == VELMORA2_OK) status = symbols_.AppendCodes(kPairFirstCodes[DigitValue(digits[2])]);
      break;
    default:
      break;
  }
  if (status != VELMORA2_OK) return status;
  digits += count;
  return mark != 0 ? symbols_.Push(mark) : VELMORA2_OK;
}

}  // namespace velmora2

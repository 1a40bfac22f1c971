// <say-as>: the text of the element read as what interpret-as names, in
// the front end's own readings of letters, digits, numbers and dates.
#ifndef VELMORA2_FRONTEND_SAY_AS_H
#define VELMORA2_FRONTEND_SAY_AS_H

#include <string>
#include <vector>

#include "frontend/speech_piece.h"

namespace velmora2 {
namespace frontend {

enum class SayAs {
  kCharacters,  // letter by letter: latin letters by name, digits, kana one by one
  kCardinal,    // a quantity: "1234", "-1,234.5"
  kDigits,      // digit by digit
  kDate,        // 年, 月 and 日, in that order whatever the format
  kTime,        // 時, 分 and 秒: "10:30", "10:30:15", "10時30分"
  kTelephone,   // digit groups with a pause between them: "03-1234-5678"
};

// The kind an interpret-as value names ("characters", "cardinal",
// "digits", "date", "time", "telephone"); false for another.
bool FindSayAs(const std::string& name, SayAs& kind);

// Whether `format` is a date format: the order in which the year (y),
// month (m) and day (d) are written, each at most once ("ymd", "mdy",
// "dmy", "ym", "md", "d", ...).
bool IsDateFormat(const std::string& format);

// Appends the pieces that say `content` (UTF-8) as `kind`: notation
// pieces, and for characters without a reading of their own (a kanji, a
// sign) a text piece each. The date format is `format` ("ymd" when empty).
// False, with nothing appended, when content does not have the form of its
// kind; notes receives one English line for each thing of the reading
// worth a warning.
bool SayAsPieces(SayAs kind, const std::string& format, const std::string& content, std::vector<SpeechPiece>& out,
                 std::vector<std::string>& notes);

}  // namespace frontend
}  // namespace velmora2

#endif

// Ending types: the mark code that closed an accent phrase or ended a
// breath group. The pitch and unit stages choose levels, contour records
// and the question rise by them.
#ifndef VELMORA2_PROSODY_ENDING_TYPE_H
#define VELMORA2_PROSODY_ENDING_TYPE_H

namespace velmora2 {

enum EndingType : int {
  kJoinedEnding = 3,            // "+": joined to the next phrase
  kSlashEnding = 4,             // "/"
  kSemicolonEnding = 5,         // ";"
  kCommaEnding = 6,             // ","
  kIdeographicCommaEnding = 7,  // "、"
  kFullStopEnding = 8,          // "." and "。"; also a phrase never closed
  kQuestionEnding = 9,          // "?" and "？"
};

// True for the pause marks 6 to 9: a phrase with such an ending is the last
// of its breath group.
inline bool EndsBreathGroup(int endingType) {
  return endingType >= kCommaEnding && endingType <= kQuestionEnding;
}

}  // namespace velmora2

#endif

// A document to speak as a list of pieces: what the SSML reader makes and the renderer speaks.
#ifndef VELMORA2_FRONTEND_SPEECH_PIECE_H_
#define VELMORA2_FRONTEND_SPEECH_PIECE_H_
#include <string>
namespace velmora2 {
namespace frontend {
// Controls relative to the caller's options: factors that multiply them (rate, volume) or an
// offset in semitones added to them (pitch).
struct RelativeControls {
  double rate = 1.0;
  double pitch = 0.0;
  double volume = 1.0;
};
struct SpeechPiece {
  enum class Kind { kText, kNotation, kBreak, kMark };
  Kind kind = Kind::kText;
  std::string text;          // kText: Japanese text (UTF-8); kNotation: notation (UTF-8)
  int breakMilliseconds = 0; // kBreak: the pause's length
  std::string mark;          // kMark: the mark's name
  RelativeControls controls; // kText and kNotation
  std::size_t line = 0;      // where in the document the piece began (1-based), for messages
  std::size_t column = 0;
};
}  // namespace frontend
}  // namespace velmora2
#endif

// The controls of a speech call: their defaults, their ranges, and the
// controls of one piece (the caller's, changed by the piece's own).
#ifndef VELMORA2_FRONTEND_SPEECH_CONTROLS_H
#define VELMORA2_FRONTEND_SPEECH_CONTROLS_H

#include <string>
#include <vector>

#include "frontend/speech_piece.h"
#include "include/velmora2_speech.h"

namespace velmora2 {
namespace frontend {

constexpr int kNormalRate = 100;
constexpr int kSlowestRate = 50;
// The engine's own fastest speed, and the fastest rate, reached by
// shortening the pauses.
constexpr int kFastestEngineRate = 300;
constexpr int kFastestRate = 600;
constexpr double kLowestPitch = -24.0;
constexpr double kHighestPitch = 24.0;
constexpr int kLoudestVolume = 400;

struct Controls {
  int rate = kNormalRate;
  double pitch = 0.0;
  int volume = 100;
};

// 0, or VELMORA2_FRONTEND_BAD_CONTROL with `message` naming the control and
// its range.
int CheckOptions(const Velmora2SpeechOptions& options, std::string& message);

// The caller's controls with a piece's relative ones applied, each limited
// to its range; a limited value adds a warning.
Controls PieceControls(const Controls& caller, const RelativeControls& relative, std::vector<std::string>& warnings);

// The speed the engine is called with for `rate`, and the factor by which
// the pauses are shortened (1 up to 300).
int EngineSpeed(int rate);
double PauseFactor(int rate);

}  // namespace frontend
}  // namespace velmora2

#endif

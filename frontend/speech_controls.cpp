// The controls of a speech call.
#include "frontend/speech_controls.h"

#include <algorithm>
#include <cmath>

#include "frontend/resampler.h"

namespace velmora2 {
namespace frontend {

// Checks a caller's controls, works out those of one piece and splits a rate between the engine
// and the pauses. CheckOptions tests the controls one after another, so the message names the
// first that fails and stays untouched on success. PieceControls combines and limits; EngineSpeed
// and PauseFactor then divide the resulting rate.
int CheckOptions(const Velmora2SpeechOptions& options, std::string& message) {
  if (options.rate < kSlowestRate || options.rate > kFastestRate) {
    message = "rate " + std::to_string(options.rate) + " is outside " + std::to_string(kSlowestRate) + ".." +
              std::to_string(kFastestRate);
  } else if (!(options.pitch >= kLowestPitch && options.pitch <= kHighestPitch)) {
    // The range test is negated so that a NaN pitch, which fails both comparisons, is refused too.
    message = "pitch is outside -24..+24 semitones";
  } else if (options.volume < 0 || options.volume > kLoudestVolume) {
    message = "volume " + std::to_string(options.volume) + " is outside 0.." + std::to_string(kLoudestVolume);
  } else if (!IsOfferedRate(options.sample_rate)) {
    message =
        "sample rate " + std::to_string(options.sample_rate) + " is not one of 8000, 16000, 22050, 44100 and 48000";
  } else if (!CanResampleTo(options.sample_rate)) {
    message = "sample rate " + std::to_string(options.sample_rate) + ": this build speaks at 8000 Hz only";
  } else {
    return VELMORA2_FRONTEND_OK;
  }
  return VELMORA2_FRONTEND_BAD_CONTROL;
}

Controls PieceControls(const Controls& caller, const RelativeControls& relative, std::vector<std::string>& warnings) {
  Controls piece;
  const double rate = std::round(caller.rate * relative.rate);
  const double pitch = caller.pitch + relative.pitch;
  const double volume = std::round(caller.volume * relative.volume);
  // Limited while still a double, so a huge product cannot overflow the int: 250 times 3.0 gives
  // 750, which becomes 600.
  piece.rate = static_cast<int>(std::clamp(rate, double{kSlowestRate}, double{kFastestRate}));
  piece.pitch = std::clamp(pitch, kLowestPitch, kHighestPitch);
  piece.volume = static_cast<int>(std::clamp(volume, 0.0, double{kLoudestVolume}));
  // Compared with the rounded product, so rounding alone gives no warning.
  if (piece.rate != rate) {
    warnings.push_back("rate " + std::to_string(std::lround(rate)) + "% limited to " + std::to_string(piece.rate) +
                       "%");
  }
  if (piece.pitch != pitch) {
    warnings.push_back("pitch limited to " + std::to_string(std::lround(piece.pitch)) + " semitones");
  }
  if (piece.volume != volume) {
    warnings.push_back("volume " + std::to_string(std::lround(volume)) + "% limited to " +
                       std::to_string(piece.volume) + "%");
  }
  return piece;
}

int EngineSpeed(int rate) { return std::min(rate, kFastestEngineRate); }

double PauseFactor(int rate) {
  // The cast keeps the fraction: 450 gives 300 / 450, about 0.67, where integer division would
  // give 0.
  return rate > kFastestEngineRate ? static_cast<double>(kFastestEngineRate) / rate : 1.0;
}

}  // namespace frontend
}  // namespace velmora2

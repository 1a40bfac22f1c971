// Speaking a list of pieces with controls: the samples, the marks, the
// warnings and the trace of a speech call.
#ifndef VELMORA2_FRONTEND_SPEECH_RENDERER_H
#define VELMORA2_FRONTEND_SPEECH_RENDERER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frontend/speech_controls.h"
#include "frontend/speech_piece.h"
#include "include/velmora2_frontend.h"

namespace velmora2 {
namespace frontend {

struct RenderSettings {
  Controls controls;
  int sampleRate = 8000;
  const std::uint8_t* voice = nullptr;  // null for the built-in voice
  std::size_t voiceSize = 0;            // readable bytes at `voice`
};

struct RenderedSpeech {
  std::vector<std::int16_t> samples;  // at the output rate
  std::size_t clipped = 0;
  std::vector<std::pair<std::string, std::size_t>> marks;  // name, offset at the output rate
  std::vector<std::string> warnings;
  std::string trace;
};

struct RenderProblem {
  int status = 0;
  std::size_t position = static_cast<std::size_t>(-1);  // character of the piece's text
  std::size_t line = 0;                                 // the piece's place in its document
  std::size_t column = 0;
  std::string message;
};

// Speaks the pieces in order into `speech` at 8000 Hz, then resamples:
// - kText: read by `frontend` into notation lines (null: an invalid
//   argument), each spoken by one engine call;
// - kNotation: each of its lines (ended by "\n", an "\r" before it dropped,
//   empty lines skipped) spoken by one engine call;
// - kBreak: that many milliseconds of silence;
// - kMark: the mark's offset is the number of samples before it.
// Two lines spoken one after the other, with no break between them, are
// parted by the pause of a sentence end at the later line's speed (shortened
// as the pauses are above 300). Each spoken line has its piece's controls:
// its rate (above 300: the engine at 300 and the pauses shortened by
// 300 / rate), its pitch (a pitched copy of the voice) and its volume.
// Returns 0, or the first failure with `problem` set; the status of an
// engine call or the front end travels up unchanged.
int RenderPieces(Velmora2Frontend* frontend, const std::vector<SpeechPiece>& pieces, const RenderSettings& settings,
                 RenderedSpeech& speech, RenderProblem& problem);

}  // namespace frontend
}  // namespace velmora2

#endif

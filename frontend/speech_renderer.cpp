// Speaking a list of pieces with controls.
#include "frontend/speech_renderer.h"

#include <cmath>
#include <limits>

#include "data/builtin_voice.h"
#include "frontend/failing_character.h"
#include "frontend/pause_shortening.h"
#include "frontend/pitched_voice.h"
#include "frontend/resampler.h"
#include "frontend/sample_gain.h"
#include "frontend/shift_jis.h"
#include "frontend/speech_trace.h"
#include "frontend/tag_expansion.h"
#include "frontend/unit_timing.h"
#include "frontend/wav_image.h"
#include "frontend/utf8.h"
#include "velmora2.h"

namespace velmora2 {
namespace frontend {
namespace {

// Between two lines: the pause of a sentence end inside one call (4000
// samples at normal speed) less the 256 samples that close every image.
constexpr long kLinePauseSamples = 4000 - 256;
constexpr std::size_t kSamplesPerMillisecond = kEngineRate / 1000;
// The first character of a line that has no place in the caller's text (a
// line of the front end).
constexpr std::size_t kNoCharacter = std::numeric_limits<std::size_t>::max();

struct PitchedCopy {
  double pitch = 0.0;
  std::vector<std::uint8_t> image;
};

// Collects the speech at the engine's rate in samples_, while marks_ and calls_ keep offsets into
// it. Piece must run for the pieces in order, and Finish once after the last, as only Finish
// converts samples and offsets to the output rate. The settings, speech and problem are held by
// reference and must outlive it.
class Renderer {
 public:
  Renderer(Velmora2Frontend* frontend, const RenderSettings& settings, RenderedSpeech& speech, RenderProblem& problem)
      : frontend_(frontend), settings_(settings), speech_(speech), problem_(problem) {}

  int Piece(const SpeechPiece& piece) {
    // Set before any work, so that a failure further down already carries the piece's place.
    problem_.line = piece.line;
    problem_.column = piece.column;
    switch (piece.kind) {
      case SpeechPiece::Kind::kMark:
        // afterLine_ stays as it is, so a mark between two lines falls before the pause that parts
        // them.
        marks_.emplace_back(piece.mark, samples_.size());
        return VELMORA2_FRONTEND_OK;
      case SpeechPiece::Kind::kBreak:
        // A negative length cast to size_t would ask for an enormous insertion.
        if (piece.breakMilliseconds > 0) {
          samples_.insert(samples_.end(), static_cast<std::size_t>(piece.breakMilliseconds) * kSamplesPerMillisecond,
                          0);
        }
        // Even a break of zero length takes the place of the pause between lines.
        afterLine_ = false;
        return VELMORA2_FRONTEND_OK;
      case SpeechPiece::Kind::kText:
        return Text(piece);
      case SpeechPiece::Kind::kNotation:
        break;
    }
    // Worked out once for the piece, so a limited control warns once and not again for each line.
    const Controls controls = PieceControls(settings_.controls, piece.controls, speech_.warnings);
    std::size_t character = 0;
    std::size_t begin = 0;
    // The test is <= so that begin can step past the end: for "a\nb" it goes 0, 2, 4 and stops. A
    // final "\n" only adds an empty line, which is skipped.
    while (begin <= piece.text.size()) {
      std::size_t end = piece.text.find('\n', begin);
      if (end == std::string::npos) end = piece.text.size();
      std::string line = piece.text.substr(begin, end - begin);
      // Counted before the "\r" is dropped, plus one for the "\n", so later positions still match
      // the caller's text: in "ab\r\ncd" the "c" is character 4.
      const std::size_t characters = ToCodePoints(line).size() + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) {
        const int status = Line(line, controls, character);
        if (status != VELMORA2_FRONTEND_OK) return status;
      }
      character += characters;
      begin = end + 1;
    }
    return VELMORA2_FRONTEND_OK;
  }

  int Finish() {
    const int status = Resample(samples_, settings_.sampleRate, speech_.samples, speech_.clipped);
    if (status != VELMORA2_FRONTEND_OK) return Fail(status, "the resampler failed");
    for (const auto& mark : marks_) {
      speech_.marks.emplace_back(mark.first, OffsetAtRate(mark.second, settings_.sampleRate));
    }
    speech_.trace = TraceText(calls_, settings_.sampleRate);
    return VELMORA2_FRONTEND_OK;
  }

 private:
  int Fail(int status, const std::string& message) {
    problem_.status = status;
    problem_.message = message;
    return status;
  }

  int Text(const SpeechPiece& piece) {
    // Only text needs the front end; a list of notation, breaks and marks can be spoken with a
    // null one.
    if (frontend_ == nullptr) return Fail(VELMORA2_FRONTEND_INVALID_ARGUMENT, "text needs the text front end");
    Velmora2Analysis* analysis = nullptr;
    std::size_t offset = 0;
    const int status = Velmora2Frontend_Analyze(frontend_, piece.text.data(), piece.text.size(), &analysis, &offset);
    if (status != VELMORA2_FRONTEND_OK) {
      if (status == VELMORA2_FRONTEND_BAD_UTF8) {
        // The characters before the first bad byte.
        std::vector<CodePoint> points;
        std::size_t bad = 0;
        // Decodes just the bytes before the bad one, turning a byte offset into a character count:
        // after two kana of three bytes each, offset 6 becomes position 2.
        DecodeUtf8(piece.text.data(), offset, points, bad);
        problem_.position = points.size();
      }
      return Fail(status, std::string("text front end: ") + Velmora2Frontend_StatusText(status));
    }
    // The analysis is released on every way out, also when memory runs out.
    struct Release {
      Velmora2Analysis* analysis;
      ~Release() { Velmora2Analysis_Free(analysis); }
    } release{analysis};
    for (std::size_t i = 0; i < Velmora2Analysis_WarningCount(analysis); ++i) {
      speech_.warnings.push_back(Velmora2Analysis_Warning(analysis, i)->message);
    }
    const Controls controls = PieceControls(settings_.controls, piece.controls, speech_.warnings);
    for (std::size_t i = 0; i < Velmora2Analysis_LineCount(analysis); ++i) {
      const int lineStatus = Line(Velmora2Analysis_Line(analysis, i), controls, kNoCharacter);
      if (lineStatus != VELMORA2_FRONTEND_OK) return lineStatus;
    }
    return VELMORA2_FRONTEND_OK;
  }

  // The voice to speak at `pitch`: the caller's (or the built-in one) as it
  // is for 0, else a pitched copy, made once per pitch.
  const std::uint8_t* Voice(double pitch) {
    if (pitch == 0.0) return settings_.voice;
    for (const PitchedCopy& copy : copies_) {
      // Exact equality is enough: a pitch that differs in the last bit merely gets a copy of its
      // own.
      if (copy.pitch == pitch) return copy.image.data();
    }
    const std::uint8_t* image = settings_.voice != nullptr ? settings_.voice : kBuiltinVoiceImage;
    std::size_t size = settings_.voice != nullptr ? settings_.voiceSize : kBuiltinVoiceImageSize;
    if (settings_.voice != nullptr && size == 0) size = VoiceImageSize(image, std::numeric_limits<std::size_t>::max());
    PitchedCopy copy;
    copy.pitch = pitch;
    // A voice whose prosody block cannot be found is spoken as it is: the
    // engine then says what is wrong with it.
    if (!PitchedVoice(image, size, pitch, copy.image)) return settings_.voice;
    copies_.push_back(std::move(copy));
    // The pointer stays good while the Renderer lives: when copies_ grows, its elements are moved
    // and each image keeps its buffer.
    return copies_.back().image.data();
  }

  // One engine call. `first` is the line's first character in its piece's
  // text, or kNoCharacter.
  int Line(const std::string& line, const Controls& controls, std::size_t first) {
    const int speed = EngineSpeed(controls.rate);
    const double pauseFactor = PauseFactor(controls.rate);
    std::string sjis;
    // The engine is given Shift-JIS, so a character without such a form ends the line before any
    // call.
    if (!NotationToShiftJis(line, sjis)) {
      if (first != kNoCharacter) {
        problem_.position = first + FailingCharacter(line, speed, nullptr, VELMORA2_UNKNOWN_CHARACTER);
      }
      return Fail(VELMORA2_UNKNOWN_CHARACTER, "a character of the notation has no Shift-JIS form");
    }
    const std::uint8_t* voice = Voice(controls.pitch);
    int size = 0;
    // On success size is the image's length in bytes; when the result is null it holds the status
    // instead.
    unsigned char* image = Velmora2_Synthe(sjis.c_str(), speed, &size, voice);
    if (image == nullptr) {
      if (IsTextStatus(size) && first != kNoCharacter) {
        const std::size_t at = FailingCharacter(line, speed, voice, size);
        // -1 means that no single character was found, and the position then stays unset.
        if (at != static_cast<std::size_t>(-1)) problem_.position = first + at;
      }
      return Fail(size, "the engine refused the " + std::string(IsTextStatus(size) ? "text" : "call") + " (status " +
                            std::to_string(size) + ")");
    }
    std::vector<std::int16_t> samples;
    // The image belongs to the engine's allocator, so it must also be given back when copying the
    // samples throws.
    try {
      samples = WavSamples(image, static_cast<std::size_t>(size));
    } catch (...) {
      Velmora2_FreeWave(image);
      throw;
    }
    Velmora2_FreeWave(image);

    TracedCall call;
    std::vector<TimedSpan> spans;
    // The timing is trusted only if its last span ends exactly at the last sample. Otherwise the
    // line keeps its full pauses, even above 300, and its trace has no units.
    if (TimeCall(sjis, speed, voice, spans) == VELMORA2_OK && !spans.empty() &&
        spans.back().start + spans.back().length == samples.size()) {
      if (pauseFactor < 1.0) samples = ShortenPauses(samples, spans, pauseFactor);
    } else {
      spans.clear();
    }
    // The gain is applied before the line joins the output, so earlier lines are not scaled again.
    // A volume of 150 is a gain of 1.5.
    speech_.clipped += ApplyGain(samples, 0, controls.volume / 100.0);

    if (afterLine_) {
      // Speed 100 gives 3744 samples and speed 300 gives 1248; at rate 600 the factor 0.5 leaves
      // 624.
      const long pause = kLinePauseSamples * 100 / speed;
      samples_.insert(samples_.end(), static_cast<std::size_t>(std::llround(pause * pauseFactor)), 0);
    }
    // A failed expansion costs only the trace its kana; the line is still spoken.
    if (ExpandTags(line, call.notation) != VELMORA2_OK) call.notation = line;
    // Taken after the pause was added and before the line's own samples, so the pause lies outside
    // the call's range.
    call.begin = samples_.size();
    call.end = call.begin + samples.size();
    // Until here the starts count from the line's first sample; the trace needs them from the
    // start of the output.
    for (TimedSpan& span : spans) span.start += call.begin;
    call.spans = std::move(spans);
    calls_.push_back(std::move(call));
    samples_.insert(samples_.end(), samples.begin(), samples.end());
    afterLine_ = true;
    return VELMORA2_FRONTEND_OK;
  }

  Velmora2Frontend* frontend_;
  const RenderSettings& settings_;
  RenderedSpeech& speech_;
  RenderProblem& problem_;
  std::vector<std::int16_t> samples_;  // at 8000 Hz
  std::vector<std::pair<std::string, std::size_t>> marks_;
  std::vector<TracedCall> calls_;
  std::vector<PitchedCopy> copies_;
  bool afterLine_ = false;
};

}  // namespace

int RenderPieces(Velmora2Frontend* frontend, const std::vector<SpeechPiece>& pieces, const RenderSettings& settings,
                 RenderedSpeech& speech, RenderProblem& problem) {
  Renderer renderer(frontend, settings, speech, problem);
  for (const SpeechPiece& piece : pieces) {
    const int status = renderer.Piece(piece);
    if (status != VELMORA2_FRONTEND_OK) return status;
  }
  // Clears the place left by the last piece, so a failure in Finish, which concerns the whole
  // speech, does not point at it.
  problem = RenderProblem();
  return renderer.Finish();
}

}  // namespace frontend
}  // namespace velmora2

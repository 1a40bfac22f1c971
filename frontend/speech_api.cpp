// The exported functions of velmora2_speech.h. Every one catches memory
// exhaustion and reports it as a status; nothing is printed.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "frontend/speech_controls.h"
#include "frontend/speech_piece.h"
#include "frontend/resampler.h"
#include "frontend/speech_renderer.h"
#ifdef VELMORA2_HAVE_SSML
#include "frontend/ssml_reader.h"
#endif
#include "frontend/tag_expansion.h"
#include "frontend/wav_image.h"
#include "include/velmora2_speech.h"

// Offers speech rendering as C functions around an opaque handle. Velmora2Speech_Render checks the
// options, makes pieces of the input, has RenderPieces turn them into samples and adds a WAV
// image, then gives the handle to the caller. The accessors return pointers into that handle, so
// these last only until Velmora2Speech_Free, and a null handle gives them an empty answer.
// Velmora2Frontend_ExpandTags stands apart: it needs no handle and writes to the caller's buffer.
struct Velmora2Speech {
  velmora2::frontend::RenderedSpeech rendered;
  int sampleRate = 0;
  std::vector<std::uint8_t> wav;
};

namespace {

using velmora2::frontend::SpeechPiece;

// The largest size_t stands for no position, because 0 is a place in the input.
constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

// Callers may pass no error structure, so each failure is also returned as a status.
void Report(Velmora2SpeechError* error, int status, const std::string& message, std::size_t position = kNoPosition,
            std::size_t line = 0, std::size_t column = 0) {
  if (error == nullptr) return;
  error->status = status;
  error->line = line;
  error->column = column;
  error->position = position;
  // A longer message is cut to leave room for the final zero byte.
  const std::size_t length = std::min(message.size(), sizeof error->message - 1);
  std::memcpy(error->message, message.data(), length);
  error->message[length] = '\0';
}

// The pieces of an input: one piece of the whole notation or text, or
// those the SSML reader makes of a document, with its warnings and, on
// failure, the place of the fault in `line` and `column`.
int InputPieces(int kind, const char* input, std::size_t length, std::vector<SpeechPiece>& pieces,
                std::vector<std::string>& warnings, std::string& message, std::size_t& line, std::size_t& column) {
  SpeechPiece piece;
  // A null input gets here only with length 0, since Velmora2Speech_Render refuses it otherwise;
  // the empty literal spares assign a null pointer.
  piece.text.assign(input == nullptr ? "" : input, length);
  piece.line = 1;
  piece.column = 1;
  switch (kind) {
    case VELMORA2_INPUT_NOTATION:
      piece.kind = SpeechPiece::Kind::kNotation;
      break;
    case VELMORA2_INPUT_TEXT:
      piece.kind = SpeechPiece::Kind::kText;
      break;
    case VELMORA2_INPUT_SSML: {
#ifdef VELMORA2_HAVE_SSML
      velmora2::frontend::SsmlProblem problem;
      // The reader fills `pieces` itself, so this case returns without reaching the push of the
      // single piece below.
      const int status = velmora2::frontend::ReadSsml(input, length, &pieces, &warnings, &problem);
      message = problem.message;
      line = problem.line;
      column = problem.column;
      return status;
#else
      (void)warnings;
      (void)line;
      (void)column;
      // A build without the reader still knows the input kind but answers it with a syntax status
      // and this message.
      message = "SSML is not built in";
      return VELMORA2_FRONTEND_SSML_SYNTAX;
#endif
    }
    default:
      message = "unknown input kind " + std::to_string(kind);
      return VELMORA2_FRONTEND_INVALID_ARGUMENT;
  }
  pieces.push_back(std::move(piece));
  return VELMORA2_FRONTEND_OK;
}

}  // namespace

extern "C" {

// Sets the six fields Velmora2Speech_Render copies into its settings, so a caller can start here
// and change only some of them.
void Velmora2SpeechOptions_Init(Velmora2SpeechOptions* options) {
  if (options == nullptr) return;
  options->rate = velmora2::frontend::kNormalRate;
  options->pitch = 0.0;
  options->volume = 100;
  options->sample_rate = velmora2::frontend::kEngineRate;
  options->voice = nullptr;
  options->voice_size = 0;
}

int Velmora2Speech_Render(Velmora2Frontend* frontend, int input_kind, const char* input, size_t length,
                          const Velmora2SpeechOptions* options, Velmora2Speech** speech, Velmora2SpeechError* error) {
  // Cleared before the checks, so after any failure the caller holds null and not an old pointer.
  if (speech != nullptr) *speech = nullptr;
  // Resets the error structure as well, so success leaves an OK status, an empty message and no
  // position.
  Report(error, VELMORA2_FRONTEND_OK, "");
  if (speech == nullptr || options == nullptr || (input == nullptr && length > 0)) {
    Report(error, VELMORA2_FRONTEND_INVALID_ARGUMENT, "a required argument is null");
    return VELMORA2_FRONTEND_INVALID_ARGUMENT;
  }
  // Declared outside the try block so the handler can delete it; before the allocation it is null,
  // and deleting null does nothing.
  Velmora2Speech* result = nullptr;
  try {
    std::string message;
    int status = velmora2::frontend::CheckOptions(*options, message);
    if (status != VELMORA2_FRONTEND_OK) {
      Report(error, status, message);
      return status;
    }
    std::vector<SpeechPiece> pieces;
    std::vector<std::string> warnings;
    std::size_t line = 0, column = 0;
    status = InputPieces(input_kind, input, length, pieces, warnings, message, line, column);
    if (status != VELMORA2_FRONTEND_OK) {
      Report(error, status, message, kNoPosition, line, column);
      return status;
    }
    velmora2::frontend::RenderSettings settings;
    settings.controls.rate = options->rate;
    settings.controls.pitch = options->pitch;
    settings.controls.volume = options->volume;
    settings.sampleRate = options->sample_rate;
    settings.voice = options->voice;
    settings.voiceSize = options->voice_size;
    result = new Velmora2Speech;
    // The warnings of the input go in first, so RenderPieces receives the structure with them
    // already there.
    result->rendered.warnings = std::move(warnings);
    velmora2::frontend::RenderProblem problem;
    status = velmora2::frontend::RenderPieces(frontend, pieces, settings, result->rendered, problem);
    if (status != VELMORA2_FRONTEND_OK) {
      delete result;
      Report(error, status, problem.message, problem.position, problem.line, problem.column);
      return status;
    }
    result->sampleRate = options->sample_rate;
    // The WAV image is a second copy of the sound and its allocation can fail too, so it is made
    // before the handle is given out.
    result->wav = velmora2::frontend::WavImage(result->rendered.samples, result->sampleRate);
    *speech = result;
    return VELMORA2_FRONTEND_OK;
  } catch (const std::bad_alloc&) {
    delete result;
    Report(error, VELMORA2_FRONTEND_OUT_OF_MEMORY, "out of memory");
    return VELMORA2_FRONTEND_OUT_OF_MEMORY;
  }
}

void Velmora2Speech_Free(Velmora2Speech* speech) { delete speech; }

// The count is written for a null handle too, as 0, so the caller need not set it beforehand.
const int16_t* Velmora2Speech_Samples(const Velmora2Speech* s, size_t* count) {
  if (count != nullptr) *count = s == nullptr ? 0 : s->rendered.samples.size();
  return s == nullptr ? nullptr : s->rendered.samples.data();
}

int Velmora2Speech_SampleRate(const Velmora2Speech* s) { return s == nullptr ? 0 : s->sampleRate; }

size_t Velmora2Speech_ClippedSamples(const Velmora2Speech* s) { return s == nullptr ? 0 : s->rendered.clipped; }

const unsigned char* Velmora2Speech_Wav(const Velmora2Speech* s, size_t* size) {
  if (size != nullptr) *size = s == nullptr ? 0 : s->wav.size();
  return s == nullptr ? nullptr : s->wav.data();
}

size_t Velmora2Speech_MarkCount(const Velmora2Speech* s) { return s == nullptr ? 0 : s->rendered.marks.size(); }

// A mark is a pair, the name first and the offset second; an index past the end gives null.
const char* Velmora2Speech_MarkName(const Velmora2Speech* s, size_t index) {
  if (s == nullptr || index >= s->rendered.marks.size()) return nullptr;
  return s->rendered.marks[index].first.c_str();
}

// 0 is also a valid offset, so compare the index with Velmora2Speech_MarkCount to tell a missing
// mark from one at the start.
size_t Velmora2Speech_MarkOffset(const Velmora2Speech* s, size_t index) {
  if (s == nullptr || index >= s->rendered.marks.size()) return 0;
  return s->rendered.marks[index].second;
}

size_t Velmora2Speech_WarningCount(const Velmora2Speech* s) { return s == nullptr ? 0 : s->rendered.warnings.size(); }

const char* Velmora2Speech_Warning(const Velmora2Speech* s, size_t index) {
  if (s == nullptr || index >= s->rendered.warnings.size()) return nullptr;
  return s->rendered.warnings[index].c_str();
}

// Gives an empty string for a null handle, where the mark and warning texts give null.
const char* Velmora2Speech_Trace(const Velmora2Speech* s) { return s == nullptr ? "" : s->rendered.trace.c_str(); }

// Can be called with a null `out` to learn the size, then again with a buffer. `needed` counts the
// final zero byte: 10 expanded bytes give 11.
int Velmora2Frontend_ExpandTags(const char* notation, size_t length, char* out, size_t capacity, size_t* needed) {
  if ((notation == nullptr && length > 0) || needed == nullptr) return VELMORA2_FRONTEND_INVALID_ARGUMENT;
  try {
    std::string expanded;
    const int status =
        velmora2::frontend::ExpandTags(std::string(notation == nullptr ? "" : notation, length), expanded);
    // `needed` and `out` are left unwritten when the expansion fails.
    if (status != VELMORA2_FRONTEND_OK) return status;
    *needed = expanded.size() + 1;
    if (out != nullptr && capacity > 0) {
      // A small buffer gets a shortened text and still an OK status: capacity 8 holds 7 bytes and
      // the zero. The caller sees the cut by `needed` being greater than the capacity.
      const std::size_t copied = std::min(expanded.size(), capacity - 1);
      std::memcpy(out, expanded.data(), copied);
      out[copied] = '\0';
    }
    return VELMORA2_FRONTEND_OK;
  } catch (const std::bad_alloc&) {
    return VELMORA2_FRONTEND_OUT_OF_MEMORY;
  }
}

}  // extern "C"

// The speech calls of libvelmora2-frontend as the service's SpeechSource.
#include "tools/velmora2-server/frontend_speech_source.h"

#include <cstddef>
#include <vector>

#include "velmora2_speech.h"

namespace velmora2 {
namespace server {
namespace {

// Carries the service's requests to the C speech calls and copies the answers into the service's
// own types. Render fills the options, renders, and reads everything out of the speech object
// before freeing it. ExpandTags calls the library twice, first for the size and then for the text.
// Both pass the library's status on when a call fails.
int InputKind(SpeechRequest::Kind kind) {
  switch (kind) {
    case SpeechRequest::Kind::kText: return VELMORA2_INPUT_TEXT;
    case SpeechRequest::Kind::kSsml: return VELMORA2_INPUT_SSML;
    case SpeechRequest::Kind::kNotation: break;
  }
  return VELMORA2_INPUT_NOTATION;
}

}  // namespace

Rendering FrontendSpeechSource::Render(const SpeechRequest& request) const {
  Velmora2SpeechOptions options;
  // Init must come before the assignments, which would otherwise be overwritten; options not
  // assigned below keep what it set.
  Velmora2SpeechOptions_Init(&options);
  options.rate = request.rate;
  options.pitch = request.pitch;
  options.volume = request.volume;
  options.sample_rate = request.sampleRate;
  options.voice = request.voice;
  options.voice_size = request.voiceSize;
  Velmora2Speech* speech = nullptr;
  Velmora2SpeechError error{};
  Rendering rendering;
  rendering.status = Velmora2Speech_Render(frontend_, InputKind(request.kind), request.input.data(),
                                           request.input.size(), &options, &speech, &error);
  if (rendering.status != 0) {
    rendering.message = error.message;
    rendering.line = error.line;
    rendering.column = error.column;
    // The largest size_t stands for no known position, so rendering.position is then left
    // untouched.
    if (error.position != static_cast<std::size_t>(-1)) rendering.position = static_cast<long>(error.position);
    return rendering;
  }
  std::size_t size = 0;
  const unsigned char* wav = Velmora2Speech_Wav(speech, &size);
  // The bytes are copied so that the Rendering outlives the speech object; every read of speech
  // has to stay above Velmora2Speech_Free.
  rendering.wav.assign(wav, wav + size);
  Velmora2Speech_Samples(speech, &rendering.samples);
  for (std::size_t i = 0; i < Velmora2Speech_MarkCount(speech); ++i) {
    rendering.marks.push_back({Velmora2Speech_MarkName(speech, i), Velmora2Speech_MarkOffset(speech, i)});
  }
  for (std::size_t i = 0; i < Velmora2Speech_WarningCount(speech); ++i) {
    rendering.warnings.push_back(Velmora2Speech_Warning(speech, i));
  }
  rendering.clippedSamples = Velmora2Speech_ClippedSamples(speech);
  Velmora2Speech_Free(speech);
  // Set only here, after everything is copied; the failure return above never sets it.
  rendering.ok = true;
  return rendering;
}

bool FrontendSpeechSource::ExpandTags(const std::string& notation, std::string& expanded, int& status) const {
  std::size_t needed = 0;
  // With a null buffer of size 0 this call only asks for the size, which arrives in needed.
  status = Velmora2Frontend_ExpandTags(notation.data(), notation.size(), nullptr, 0, &needed);
  if (status != 0) return false;
  // At least one byte, because data() of an empty vector may be null, and the second call would
  // then look like another size query.
  std::vector<char> out(needed > 0 ? needed : 1);
  status = Velmora2Frontend_ExpandTags(notation.data(), notation.size(), out.data(), out.size(), &needed);
  if (status != 0) return false;
  expanded.assign(out.data());
  return true;
}

}  // namespace server
}  // namespace velmora2

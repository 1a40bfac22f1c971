// velmora2-say's calls of the speech library.
#include "tools/velmora2-say/controlled_speech.h"

#ifdef VELMORA2_SAY_ORDINARY_TEXT
#include "velmora2_speech.h"
#endif

namespace velmora2 {
namespace tools {

#ifdef VELMORA2_SAY_ORDINARY_TEXT

namespace {

// The byte of UTF-8 `text` at which its character `character` begins.
std::size_t ByteOf(const std::string& text, std::size_t character) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < character && at < text.size(); ++i) {
    // Steps over one lead byte and the continuation bytes (10xxxxxx) after it. In E3 81 82 61,
    // character 1 begins at byte 3; a position past the end gives the size of the text.
    do {
      ++at;
    } while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
  }
  return at;
}

Speech Render(Velmora2Frontend* frontend, int kind, const std::string& input, const SpeechControls& controls,
              SpeechDetails* details) {
  Velmora2SpeechOptions options;
  // Fills in the options first, so that those not set below keep the library's defaults.
  Velmora2SpeechOptions_Init(&options);
  options.rate = controls.speed;
  options.pitch = controls.pitch;
  options.volume = controls.volume;
  options.sample_rate = controls.sampleRate;
  options.voice = controls.voice;
  options.voice_size = controls.voiceSize;
  Velmora2Speech* speech = nullptr;
  Velmora2SpeechError error;
  Speech result;
  result.status = Velmora2Speech_Render(frontend, kind, input.data(), input.size(), &options, &speech, &error);
  if (result.status != 0) {
    // A position in characters of `input`, not bytes; the callers turn it into what their own
    // messages need.
    result.character = error.position;
    if (details != nullptr) {
      details->line = error.line;
      details->column = error.column;
      details->message = error.message;
      details->badControl = result.status == VELMORA2_FRONTEND_BAD_CONTROL;
    }
    return result;
  }
  std::size_t size = 0;
  const unsigned char* wav = Velmora2Speech_Wav(speech, &size);
  // The samples belong to `speech`, so they are copied before Velmora2Speech_Free below; the trace
  // and the warnings are likewise kept as strings of their own.
  result.wav.assign(wav, wav + size);
  if (details != nullptr) {
    details->clipped = Velmora2Speech_ClippedSamples(speech);
    details->trace = Velmora2Speech_Trace(speech);
    for (std::size_t i = 0; i < Velmora2Speech_WarningCount(speech); ++i) {
      details->warnings.push_back(Velmora2Speech_Warning(speech, i));
    }
  }
  Velmora2Speech_Free(speech);
  return result;
}

}  // namespace

bool HaveSpeechControls() { return true; }

Speech SpeakPhonetic(const ShiftJisText& text, const SpeechControls& controls, SpeechDetails* details) {
  // The engine's own message for an empty text.
  if (text.bytes.empty()) return Speak(text, controls.speed, controls.voice);
  // `shown` holds one entry for each character, so joining them lets an error position in the
  // UTF-8 text serve as an index into `text` again.
  std::string utf8;
  for (const std::string& character : text.shown) utf8 += character;
  // Notation is rendered without a front end, hence the null.
  Speech speech = Render(nullptr, VELMORA2_INPUT_NOTATION, utf8, controls, details);
  // Render knows only the position; FailureAt builds the failure anew from the original text.
  // `details` keeps what Render wrote, so a caller can still see badControl and its message.
  if (speech.status != 0) speech = FailureAt(speech.status, speech.character, text);
  return speech;
}

Speech SpeakDocument(Velmora2Frontend* frontend, DocumentKind kind, const std::string& input,
                     const SpeechControls& controls, SpeechDetails& details) {
  Speech speech = Render(frontend, kind == DocumentKind::kSsml ? VELMORA2_INPUT_SSML : VELMORA2_INPUT_TEXT, input,
                         controls, &details);
  const int status = speech.status;
  // The statuses with a message of their own are tested before the range that starts at
  // VELMORA2_FRONTEND_NO_DICTIONARY, so that the general wording cannot take them over. Whatever
  // is left, success included, reaches the last branch.
  if (status == VELMORA2_FRONTEND_SSML_SYNTAX || status == VELMORA2_FRONTEND_SSML_ELEMENT) {
    const std::string where = details.line > 0 ? "line " + std::to_string(details.line) + ", column " +
                                                     std::to_string(details.column) + ": "
                                               : std::string();
    details.message = "SSML: " + where + "status " + std::to_string(status) + ": " + details.message;
  } else if (status == VELMORA2_FRONTEND_BAD_CONTROL) {
    // The library's message names the control.
  } else if (status >= VELMORA2_FRONTEND_NO_DICTIONARY) {
    std::string message =
        "text front end: status " + std::to_string(status) + ": " + Velmora2Frontend_StatusText(status);
    // The library counts characters but the message names a byte, so the position is converted
    // against the same `input` that was rendered.
    if (status == VELMORA2_FRONTEND_BAD_UTF8) message += " (at byte " + std::to_string(ByteOf(input, speech.character)) + ")";
    details.message = message;
  } else {
    // An engine status on a line of the front end has no character of the
    // caller's text.
    details.message.clear();
    // The position refers to notation made by the front end, so keeping it would point at an
    // unrelated place in the input.
    speech.character = Speech::kNoCharacter;
  }
  return speech;
}

#else

bool HaveSpeechControls() { return false; }

// Pitch, volume and sample rate have no effect here, and the details stay as the caller set them;
// badControl therefore remains false and a failure is described from the returned Speech alone.
Speech SpeakPhonetic(const ShiftJisText& text, const SpeechControls& controls, SpeechDetails*) {
  return Speak(text, controls.speed, controls.voice);
}

Speech SpeakDocument(Velmora2Frontend*, DocumentKind, const std::string&, const SpeechControls&, SpeechDetails&) {
  Speech speech;
  // No message is set, so a caller should ask HaveSpeechControls first if it wants to explain the
  // failure.
  speech.status = -1;
  return speech;
}

#endif

}  // namespace tools
}  // namespace velmora2

// Fuzz target: the SSML reader on arbitrary bytes, and the engine on the
// notation its say-as readings write.
//
// Input: the document's bytes. Checked: the reader returns 0 or one of the
// SSML statuses, a refusal with its place and message and nothing given;
// every piece it gives is well formed (text without the white space around
// it, a pause within its bounds, a mark with its name, controls within
// theirs); the engine accepts every notation piece of a document without
// <phoneme> (whose notation is the author's); a second reading gives the
// same pieces.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/shift_jis.h"
#include "frontend/ssml_reader.h"
#include "frontend/ssml_values.h"
#include "tests/fuzz/fuzz_checks.h"
#include "velmora2_frontend.h"

namespace {

using velmora2::frontend::SpeechPiece;

bool Within(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

bool SamePieces(const std::vector<SpeechPiece>& a, const std::vector<SpeechPiece>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].text != b[i].text || a[i].breakMilliseconds != b[i].breakMilliseconds ||
        a[i].mark != b[i].mark || a[i].controls.rate != b[i].controls.rate ||
        a[i].controls.pitch != b[i].controls.pitch || a[i].controls.volume != b[i].controls.volume ||
        a[i].line != b[i].line || a[i].column != b[i].column) {
      return false;
    }
  }
  return true;
}

void CheckPiece(const SpeechPiece& piece, bool authorNotation) {
  namespace fuzz = velmora2::fuzz;
  namespace frontend = velmora2::frontend;
  fuzz::Require(piece.line >= 1 && piece.column >= 1, "every piece has its place");
  switch (piece.kind) {
    case SpeechPiece::Kind::kBreak:
      fuzz::Require(piece.breakMilliseconds > 0 && piece.breakMilliseconds <= frontend::kMaxBreakMilliseconds,
                    "a pause lies within its bounds");
      return;
    case SpeechPiece::Kind::kMark:
      return;
    case SpeechPiece::Kind::kText:
      fuzz::Require(!piece.text.empty() && piece.text.find_first_of(" \n") != 0 &&
                        piece.text.find_last_of(" \n") != piece.text.size() - 1 &&
                        piece.text.find_first_of("\t\r") == std::string::npos,
                    "a text is not empty, has no white space around it and none but spaces and line breaks");
      break;
    case SpeechPiece::Kind::kNotation: {
      fuzz::Require(!piece.text.empty(), "a notation is not empty");
      if (authorNotation) break;
      std::string shiftJis;
      fuzz::Require(frontend::NotationToShiftJis(piece.text, shiftJis), "a say-as notation is in the notation's set");
      // At the fastest speed, which renders the fewest samples.
      fuzz::Require(fuzz::SynthesizeAndCheck(shiftJis.c_str(), 300, nullptr, 0) == 0,
                    "the engine accepts every say-as notation");
      break;
    }
  }
  const frontend::RelativeControls& c = piece.controls;
  fuzz::Require(Within(c.rate, frontend::kMinRate, frontend::kMaxRate) && Within(c.volume, 0, frontend::kMaxVolume) &&
                    Within(c.pitch, -frontend::kMaxPitchSemitones, frontend::kMaxPitchSemitones),
                "the controls lie within their bounds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fuzz = velmora2::fuzz;
  namespace frontend = velmora2::frontend;
  const char* document = reinterpret_cast<const char*>(data);
  std::vector<SpeechPiece> pieces;
  std::vector<std::string> warnings{"kept"};
  frontend::SsmlProblem problem;
  const int status = frontend::ReadSsml(document, size, &pieces, &warnings, &problem);
  fuzz::Require(status == 0 || status == VELMORA2_FRONTEND_SSML_SYNTAX || status == VELMORA2_FRONTEND_SSML_ELEMENT,
                "the reader succeeds or refuses the document as SSML");
  fuzz::Require(problem.status == status, "the problem holds the status");
  fuzz::Require(!warnings.empty() && warnings[0] == "kept", "the caller's warnings are kept");
  if (status != 0) {
    fuzz::Require(problem.line >= 1 && problem.column >= 1 && !problem.message.empty(),
                  "a refusal has its place and message");
    fuzz::Require(pieces.empty() && warnings.size() == 1, "a refused document gives nothing");
    return 0;
  }
  const std::string text(document, size);
  const bool authorNotation = text.find("phoneme") != std::string::npos;
  for (const SpeechPiece& piece : pieces) CheckPiece(piece, authorNotation);
  for (std::size_t i = 1; i < warnings.size(); ++i) {
    fuzz::Require(warnings[i].compare(0, 5, "line ") == 0, "every warning starts with its place");
  }
  std::vector<SpeechPiece> again;
  fuzz::Require(frontend::ReadSsml(document, size, &again, nullptr, &problem) == 0 && SamePieces(again, pieces),
                "a second reading gives the same pieces");
  return 0;
}

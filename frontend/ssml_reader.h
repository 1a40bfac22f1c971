// The SSML reader: a document of the SSML subset that screen readers and
// speech-dispatcher send, read into the pieces the renderer speaks.
//
// Elements: <speak> (the root), <break time|strength>, <prosody
// rate|pitch|volume>, <say-as interpret-as|format>, <sub alias>, <phoneme
// alphabet|ph>, <mark name>, <s>, <p>, <emphasis level>, <voice> and
// <lang> (their content is read, their attributes ignored), <audio> (not
// played: its content, the text to say without the sound, is read) with
// <desc> (not read). Any other element is an error. The values are those
// of ssml_values.h and say_as.h.
//
// White space in text is folded to a single space (a phrase boundary for
// the front end), or a line break where it holds one: the front end ends a
// sentence there as it does in plain text, so that lines of a text sent
// wrapped in <speak> (speech-dispatcher's way) are read apart. Sentences and paragraphs are parted by a pause; a <break>
// where such a pause falls replaces it, and a mark there is reported after
// the pause, before the text it precedes.
#ifndef VELMORA2_FRONTEND_SSML_READER_H
#define VELMORA2_FRONTEND_SSML_READER_H

#include <cstddef>
#include <string>
#include <vector>

#include "frontend/speech_piece.h"

namespace velmora2 {
namespace frontend {

// Elements nested deeper than this are an error.
constexpr std::size_t kMaxSsmlDepth = 64;

struct SsmlProblem {
  int status = 0;
  std::size_t line = 0, column = 0;  // 1-based; 0 where the fault has no place
  std::string message;               // one English line, without the place
};

// Reads an SSML document (UTF-8, `length` bytes) into pieces, which then
// hold the document's pieces alone; warnings get one English line more,
// starting with the place, per ignored attribute, value limited or content
// read otherwise than marked. Returns 0, or
// VELMORA2_FRONTEND_SSML_SYNTAX (not well-formed XML, or a document type
// with declarations of its own), VELMORA2_FRONTEND_SSML_ELEMENT (an
// unknown or misplaced element, a missing or bad attribute value, nesting
// too deep) or VELMORA2_FRONTEND_OUT_OF_MEMORY with `problem` set, and then
// leaves pieces and warnings as they were. VELMORA2_FRONTEND_INVALID_ARGUMENT
// when pieces or problem is null, or document is null with a length.
// Warnings may be null.
int ReadSsml(const char* document, std::size_t length, std::vector<SpeechPiece>* pieces,
             std::vector<std::string>* warnings, SsmlProblem* problem);

}  // namespace frontend
}  // namespace velmora2

#endif

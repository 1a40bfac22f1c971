// The SSML reader: expat's events turned into speech pieces.
#include "frontend/ssml_reader.h"

#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "frontend/expat_parser.h"
#include "frontend/say_as.h"
#include "frontend/ssml_values.h"
#include "include/velmora2_frontend.h"

namespace velmora2 {
namespace frontend {
namespace {

enum class Element {
  kSpeak,
  kBreak,
  kProsody,
  kSayAs,
  kSub,
  kPhoneme,
  kMark,
  kSentence,
  kParagraph,
  kEmphasis,
  kVoice,
  kLang,
  kAudio,
  kDesc,
};

// What may stand inside an element.
enum class Content {
  kAny,       // text and the elements of speech
  kTextOnly,  // text, no element
  kEmpty,     // nothing but white space
};

struct ElementRule {
  const char* name;
  Element element;
  Content content;
  // The attributes it reads, each followed by a space; any other is
  // ignored with a warning (except the document's own, see below).
  const char* attributes;
};

const ElementRule kElements[] = {
    {"speak", Element::kSpeak, Content::kAny, ""},
    {"break", Element::kBreak, Content::kEmpty, "time strength "},
    {"prosody", Element::kProsody, Content::kAny, "rate pitch volume "},
    {"say-as", Element::kSayAs, Content::kTextOnly, "interpret-as format "},
    {"sub", Element::kSub, Content::kTextOnly, "alias "},
    {"phoneme", Element::kPhoneme, Content::kTextOnly, "alphabet ph "},
    {"mark", Element::kMark, Content::kEmpty, "name "},
    {"s", Element::kSentence, Content::kAny, ""},
    {"p", Element::kParagraph, Content::kAny, ""},
    {"emphasis", Element::kEmphasis, Content::kAny, "level "},
    {"voice", Element::kVoice, Content::kAny, ""},
    {"lang", Element::kLang, Content::kAny, ""},
    {"audio", Element::kAudio, Content::kAny, ""},
    {"desc", Element::kDesc, Content::kTextOnly, ""},
};

// Attributes of the document itself, accepted on any element without a
// word: the language, the SSML version and the namespace declarations.
bool IsDocumentAttribute(const char* name) {
  static const char* const kNames[] = {"xml:lang", "xml:base", "xml:id", "version", "xmlns", "xsi:schemaLocation"};
  for (const char* known : kNames) {
    if (std::strcmp(name, known) == 0) return true;
  }
  return std::strncmp(name, "xmlns:", 6) == 0;
}

// Our own notation inside <phoneme>.
constexpr char kNotationAlphabet[] = "x-velmora2";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct Place {
  std::size_t line = 0;
  std::size_t column = 0;
};

std::string Where(const Place& place) {
  return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column) + ": ";
}

// One open element.
struct Frame {
  const ElementRule* rule;
  Place place;
  RelativeControls controls;  // in force inside it
  std::string content;        // the text of a text-only element
  // <say-as>, <phoneme>: what its attributes asked for.
  std::string interpretAs;
  std::string format;
  bool notation = false;  // <phoneme> in our own notation
  std::string ph;
};

class Reader {
 public:
  explicit Reader(XML_Parser parser) : parser_(parser) {}

  void Start(const char* name, const char** attributes);
  void End();
  void Text(const char* text, int length);
  void Doctype(int hasInternalSubset);
  void Finish();
  // Stops the parse with a problem at the parser's place.
  void Fail(int status, const std::string& message);
  void FailHere(int status, const std::string& message, const Place& place);
  // Stops the parse for want of memory, allocating nothing.
  void OutOfMemory();

  bool failed() const { return problem_.status != 0; }
  const SsmlProblem& problem() const { return problem_; }
  std::vector<SpeechPiece>& pieces() { return pieces_; }
  std::vector<std::string>& warnings() { return warnings_; }

 private:
  Place Here() const {
    return Place{static_cast<std::size_t>(XML_GetCurrentLineNumber(parser_)),
                 static_cast<std::size_t>(XML_GetCurrentColumnNumber(parser_)) + 1};
  }
  RelativeControls Controls() const { return stack_.empty() ? RelativeControls() : stack_.back().controls; }
  void Warn(const Place& place, const std::string& message) { warnings_.push_back(Where(place) + message); }
  // Attribute values, by the names the rule reads.
  void ReadAttributes(const ElementRule& rule, const char** attributes, const Place& place, std::string (&values)[3],
                      bool (&present)[3]);
  void SetControls(Frame& frame, const RelativeControls& controls);
  void AppendText(const std::string& text, Place place);
  void FlushText();
  void Speak(SpeechPiece piece);
  void Boundary(int milliseconds);
  void Break(int milliseconds, const Place& place);
  void Mark(const std::string& name, const Place& place);
  void EndSayAs(const Frame& frame);
  void EndPhoneme(const Frame& frame);

  XML_Parser parser_;
  std::vector<Frame> stack_;
  std::vector<SpeechPiece> pieces_;
  std::vector<std::string> warnings_;
  SsmlProblem problem_;
  // Text waiting to become a piece, folded, and where it began.
  std::string text_;
  Place textPlace_;
  // Whether something was spoken yet; the pause due at a sentence or
  // paragraph boundary before the next thing spoken, and the marks that
  // wait with it.
  bool spoken_ = false;
  int boundary_ = 0;
  // Whether a <break> stands since the last thing spoken: a boundary
  // there makes no pause of its own.
  bool broken_ = false;
  std::vector<SpeechPiece> waitingMarks_;
};

void Reader::Fail(int status, const std::string& message) { FailHere(status, message, Here()); }

void Reader::FailHere(int status, const std::string& message, const Place& place) {
  if (failed()) return;
  problem_.status = status;
  problem_.line = place.line;
  problem_.column = place.column;
  problem_.message = message;
  XML_StopParser(parser_, XML_FALSE);
}

void Reader::OutOfMemory() {
  if (failed()) return;
  problem_.status = VELMORA2_FRONTEND_OUT_OF_MEMORY;
  XML_StopParser(parser_, XML_FALSE);
}

void Reader::ReadAttributes(const ElementRule& rule, const char** attributes, const Place& place,
                            std::string (&values)[3], bool (&present)[3]) {
  for (std::size_t i = 0; attributes[i] != nullptr; i += 2) {
    const char* name = attributes[i];
    // The index of the name among the rule's, which are space-separated.
    int index = -1;
    int k = 0;
    for (const char* at = rule.attributes; *at != '\0'; ++k) {
      const char* space = std::strchr(at, ' ');
      if (std::strlen(name) == static_cast<std::size_t>(space - at) && std::strncmp(name, at, space - at) == 0) {
        index = k;
      }
      at = space + 1;
    }
    if (index >= 0) {
      values[index] = attributes[i + 1];
      present[index] = true;
    } else if (!IsDocumentAttribute(name)) {
      Warn(place, std::string("ignored the attribute ") + name + " of <" + rule.name + ">");
    }
  }
}

void Reader::SetControls(Frame& frame, const RelativeControls& controls) {
  FlushText();
  frame.controls = controls;
  if (LimitControls(frame.controls)) Warn(frame.place, std::string("the prosody of <") + frame.rule->name + "> was limited");
}

void Reader::Start(const char* name, const char** attributes) {
  const Place place = Here();
  const ElementRule* rule = nullptr;
  for (const ElementRule& candidate : kElements) {
    if (std::strcmp(name, candidate.name) == 0) rule = &candidate;
  }
  if (rule == nullptr) return FailHere(VELMORA2_FRONTEND_SSML_ELEMENT, std::string("unknown element <") + name + ">", place);
  if (stack_.empty() != (rule->element == Element::kSpeak)) {
    return FailHere(VELMORA2_FRONTEND_SSML_ELEMENT,
                    stack_.empty() ? std::string("the document must start with <speak>, not <") + name + ">"
                                   : std::string("<speak> inside <") + stack_.back().rule->name + ">",
                    place);
  }
  if (!stack_.empty() && stack_.back().rule->content != Content::kAny) {
    return FailHere(VELMORA2_FRONTEND_SSML_ELEMENT,
                    std::string("<") + name + "> inside <" + stack_.back().rule->name + ">, which holds " +
                        (stack_.back().rule->content == Content::kEmpty ? "nothing" : "only text"),
                    place);
  }
  if (rule->element == Element::kDesc && stack_.back().rule->element != Element::kAudio) {
    return FailHere(VELMORA2_FRONTEND_SSML_ELEMENT, "<desc> outside <audio>", place);
  }
  if (stack_.size() == kMaxSsmlDepth) {
    return FailHere(VELMORA2_FRONTEND_SSML_ELEMENT,
                    "elements nested deeper than " + std::to_string(kMaxSsmlDepth), place);
  }
  Frame frame;
  frame.rule = rule;
  frame.place = place;
  frame.controls = Controls();
  std::string values[3];
  bool present[3] = {false, false, false};
  ReadAttributes(*rule, attributes, place, values, present);
  auto bad = [&](const char* attribute, const std::string& value) {
    FailHere(VELMORA2_FRONTEND_SSML_ELEMENT,
             std::string("bad value \"") + value + "\" of " + attribute + " in <" + rule->name + ">", place);
  };
  auto missing = [&](const char* attribute) {
    FailHere(VELMORA2_FRONTEND_SSML_ELEMENT, std::string("<") + rule->name + "> needs " + attribute, place);
  };
  switch (rule->element) {
    case Element::kBreak: {
      // A time rules over a strength, which must still be one of the words.
      int milliseconds = 0;
      if (present[1] && !BreakStrengthMilliseconds(values[1], milliseconds)) return bad("strength", values[1]);
      if (!present[1]) BreakStrengthMilliseconds("medium", milliseconds);
      bool limited = false;
      if (present[0] && !ParseBreakTime(values[0], milliseconds, limited)) return bad("time", values[0]);
      if (limited) Warn(place, "a break of " + values[0] + " was cut to " + std::to_string(milliseconds) + " ms");
      Break(milliseconds, place);
      break;
    }
    case Element::kProsody: {
      RelativeControls controls = frame.controls;
      if (present[0] && !ParseRate(values[0], controls.rate, controls.rate)) return bad("rate", values[0]);
      if (present[1] && !ParsePitch(values[1], controls.pitch, controls.pitch)) return bad("pitch", values[1]);
      if (present[2] && !ParseVolume(values[2], controls.volume, controls.volume)) return bad("volume", values[2]);
      SetControls(frame, controls);
      break;
    }
    case Element::kEmphasis: {
      RelativeControls controls = frame.controls;
      const std::string level = present[0] ? values[0] : "moderate";
      if (!ApplyEmphasis(level, controls)) return bad("level", level);
      SetControls(frame, controls);
      break;
    }
    case Element::kSayAs: {
      if (!present[0]) return missing("interpret-as");
      frame.interpretAs = values[0];
      SayAs kind;
      if (present[1]) {
        if (FindSayAs(values[0], kind) && kind == SayAs::kDate) {
          if (!IsDateFormat(values[1])) return bad("format", values[1]);
          frame.format = values[1];
        } else {
          Warn(place, "ignored the format of <say-as interpret-as=\"" + values[0] + "\">");
        }
      }
      break;
    }
    case Element::kSub:
      if (!present[0]) return missing("alias");
      AppendText(values[0], place);
      break;
    case Element::kPhoneme:
      if (!present[1]) return missing("ph");
      frame.notation = !present[0] || values[0] == kNotationAlphabet;
      if (!frame.notation) Warn(place, "the alphabet \"" + values[0] + "\" is not known: the text is read");
      frame.ph = values[1];
      break;
    case Element::kMark:
      if (!present[0]) return missing("name");
      Mark(values[0], place);
      break;
    case Element::kSentence:
      Boundary(kSentencePauseMilliseconds);
      break;
    case Element::kParagraph:
      Boundary(kParagraphPauseMilliseconds);
      break;
    case Element::kAudio:
      Warn(place, "<audio> is not played: its text is read");
      break;
    case Element::kSpeak:
    case Element::kVoice:
    case Element::kLang:
    case Element::kDesc:
      break;
  }
  if (!failed()) stack_.push_back(frame);
}

void Reader::End() {
  // Text inside an element that sets the controls is said with them.
  const Element element = stack_.back().rule->element;
  if (element == Element::kProsody || element == Element::kEmphasis) FlushText();
  const Frame frame = stack_.back();
  stack_.pop_back();
  switch (frame.rule->element) {
    case Element::kSayAs:
      EndSayAs(frame);
      break;
    case Element::kPhoneme:
      EndPhoneme(frame);
      break;
    case Element::kSentence:
      Boundary(kSentencePauseMilliseconds);
      break;
    case Element::kParagraph:
      Boundary(kParagraphPauseMilliseconds);
      break;
    default:
      break;
  }
}

void Reader::EndSayAs(const Frame& frame) {
  SayAs kind;
  if (!FindSayAs(frame.interpretAs, kind)) {
    Warn(frame.place, "interpret-as \"" + frame.interpretAs + "\" is not known: the text is read");
    AppendText(frame.content, frame.place);
    return;
  }
  std::vector<SpeechPiece> said;
  std::vector<std::string> notes;
  if (!SayAsPieces(kind, frame.format, frame.content, said, notes)) {
    Warn(frame.place, "\"" + frame.content + "\" is no " + frame.interpretAs + ": the text is read");
    AppendText(frame.content, frame.place);
    return;
  }
  for (const std::string& note : notes) Warn(frame.place, note);
  FlushText();
  for (SpeechPiece& piece : said) {
    piece.line = frame.place.line;
    piece.column = frame.place.column;
    piece.controls = frame.controls;
    Speak(piece);
  }
}

void Reader::EndPhoneme(const Frame& frame) {
  if (!frame.notation) {
    AppendText(frame.content, frame.place);
    return;
  }
  std::size_t begin = 0;
  std::size_t end = frame.ph.size();
  while (begin < end && IsSpace(frame.ph[begin])) ++begin;
  while (end > begin && IsSpace(frame.ph[end - 1])) --end;
  if (begin == end) return FailHere(VELMORA2_FRONTEND_SSML_ELEMENT, "empty ph in <phoneme>", frame.place);
  FlushText();
  SpeechPiece piece;
  piece.kind = SpeechPiece::Kind::kNotation;
  piece.text = frame.ph.substr(begin, end - begin);
  piece.line = frame.place.line;
  piece.column = frame.place.column;
  piece.controls = frame.controls;
  Speak(piece);
}

void Reader::Text(const char* text, int length) {
  if (stack_.empty()) return;
  Frame& frame = stack_.back();
  const std::string chunk(text, static_cast<std::size_t>(length));
  switch (frame.rule->content) {
    case Content::kTextOnly:
      frame.content += chunk;
      return;
    case Content::kEmpty:
      for (char c : chunk) {
        if (!IsSpace(c)) return Fail(VELMORA2_FRONTEND_SSML_ELEMENT, std::string("text inside <") + frame.rule->name + ">");
      }
      return;
    case Content::kAny:
      AppendText(chunk, Here());
      return;
  }
}

// Appends text folding its white space; `place` is where it starts.
void Reader::AppendText(const std::string& text, Place place) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsSpace(c)) {
      // A run of white space becomes one space, or one line break where it
      // holds one.
      if (!text_.empty()) {
        char& last = text_.back();
        if (last != ' ' && last != '\n') {
          text_.push_back(c == '\n' ? '\n' : ' ');
        } else if (c == '\n') {
          last = '\n';
        }
      }
    } else {
      if (text_.empty()) textPlace_ = place;
      text_.push_back(c);
    }
    // The place of the next character: a new line, or one more column for
    // the first byte of a character.
    if (c == '\n') {
      ++place.line;
      place.column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++place.column;
    }
  }
}

void Reader::FlushText() {
  while (!text_.empty() && (text_.back() == ' ' || text_.back() == '\n')) text_.pop_back();
  if (text_.empty()) return;
  SpeechPiece piece;
  piece.kind = SpeechPiece::Kind::kText;
  piece.text.swap(text_);
  piece.line = textPlace_.line;
  piece.column = textPlace_.column;
  piece.controls = Controls();
  Speak(piece);
}

// A text or notation: after the pause of a boundary before it, if
// something was said before, and the marks that waited with it.
void Reader::Speak(SpeechPiece piece) {
  if (spoken_ && boundary_ > 0) {
    SpeechPiece pause;
    pause.kind = SpeechPiece::Kind::kBreak;
    pause.breakMilliseconds = boundary_;
    pause.line = piece.line;
    pause.column = piece.column;
    pieces_.push_back(pause);
  }
  boundary_ = 0;
  pieces_.insert(pieces_.end(), waitingMarks_.begin(), waitingMarks_.end());
  waitingMarks_.clear();
  pieces_.push_back(piece);
  spoken_ = true;
  broken_ = false;
}

void Reader::Boundary(int milliseconds) {
  FlushText();
  if (!broken_ && milliseconds > boundary_) boundary_ = milliseconds;
}

// A <break> replaces the pause of a boundary where it stands.
void Reader::Break(int milliseconds, const Place& place) {
  FlushText();
  boundary_ = 0;
  broken_ = true;
  pieces_.insert(pieces_.end(), waitingMarks_.begin(), waitingMarks_.end());
  waitingMarks_.clear();
  if (milliseconds == 0) return;
  SpeechPiece piece;
  piece.kind = SpeechPiece::Kind::kBreak;
  piece.breakMilliseconds = milliseconds;
  piece.line = place.line;
  piece.column = place.column;
  pieces_.push_back(piece);
}

void Reader::Mark(const std::string& name, const Place& place) {
  FlushText();
  SpeechPiece piece;
  piece.kind = SpeechPiece::Kind::kMark;
  piece.mark = name;
  piece.line = place.line;
  piece.column = place.column;
  if (spoken_ && boundary_ > 0) {
    waitingMarks_.push_back(piece);
  } else {
    pieces_.push_back(piece);
  }
}

void Reader::Doctype(int hasInternalSubset) {
  // A document type that names a DTD is read without it; one with
  // declarations of its own (entities that could expand without bound) is
  // refused.
  if (hasInternalSubset) Fail(VELMORA2_FRONTEND_SSML_SYNTAX, "a document type with declarations is not accepted");
}

// The end of the document: the marks after the last text.
void Reader::Finish() {
  FlushText();
  pieces_.insert(pieces_.end(), waitingMarks_.begin(), waitingMarks_.end());
  waitingMarks_.clear();
}

// expat's callbacks: each runs a step of the reader unless it has failed,
// and stops the parse when memory runs out, as no exception may pass
// through expat.
template <typename Step>
void Guarded(void* data, Step step) {
  Reader* reader = static_cast<Reader*>(data);
  if (reader->failed()) return;
  try {
    step(*reader);
  } catch (const std::bad_alloc&) {
    reader->OutOfMemory();
  }
}

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  Guarded(data, [&](Reader& reader) { reader.Start(name, attributes); });
}

void OnEnd(void* data, const XML_Char*) {
  Guarded(data, [](Reader& reader) { reader.End(); });
}

void OnText(void* data, const XML_Char* text, int length) {
  Guarded(data, [&](Reader& reader) { reader.Text(text, length); });
}

void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int hasInternalSubset) {
  Guarded(data, [&](Reader& reader) { reader.Doctype(hasInternalSubset); });
}

// An entity that a DTD not read would declare.
void OnSkippedEntity(void* data, const XML_Char* name, int) {
  Guarded(data, [&](Reader& reader) {
    reader.Fail(VELMORA2_FRONTEND_SSML_SYNTAX, std::string("undefined entity &") + name + ";");
  });
}

// Declarations come only inside a document type's own subset, which is
// refused before them; this is the second lock.
void OnEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                         const XML_Char*, const XML_Char*) {
  Guarded(data, [](Reader& reader) {
    reader.Fail(VELMORA2_FRONTEND_SSML_SYNTAX, "entity declarations are not accepted");
  });
}

// Parses the document; on success `pieces` and `warnings` receive what it says.
int Parse(const char* document, std::size_t length, std::vector<SpeechPiece>& pieces,
          std::vector<std::string>& warnings, SsmlProblem& problem) {
  ExpatParser expat;
  XML_Parser parser = expat.get();
  if (parser == nullptr) return VELMORA2_FRONTEND_OUT_OF_MEMORY;
  Reader reader(parser);
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_SetStartDoctypeDeclHandler(parser, OnDoctype);
  XML_SetSkippedEntityHandler(parser, OnSkippedEntity);
  XML_SetEntityDeclHandler(parser, OnEntityDeclaration);
  // No external DTD or parameter entity is ever loaded.
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  std::size_t at = 0;
  do {
    const std::size_t chunk = length - at < static_cast<std::size_t>(INT_MAX) ? length - at : INT_MAX;
    const bool last = at + chunk == length;
    if (XML_Parse(parser, document == nullptr ? "" : document + at, static_cast<int>(chunk), last) !=
        XML_STATUS_OK) {
      if (reader.failed()) break;
      const XML_Error error = XML_GetErrorCode(parser);
      if (error == XML_ERROR_NO_MEMORY) return VELMORA2_FRONTEND_OUT_OF_MEMORY;
      reader.Fail(VELMORA2_FRONTEND_SSML_SYNTAX, std::string("not well-formed XML: ") + XML_ErrorString(error));
      break;
    }
    at += chunk;
  } while (at < length);
  if (!reader.failed()) reader.Finish();
  if (reader.failed()) {
    problem = reader.problem();
    return problem.status;
  }
  pieces.swap(reader.pieces());
  warnings.swap(reader.warnings());
  return 0;
}

}  // namespace

int ReadSsml(const char* document, std::size_t length, std::vector<SpeechPiece>* pieces,
             std::vector<std::string>* warnings, SsmlProblem* problem) {
  if (pieces == nullptr || problem == nullptr || (document == nullptr && length > 0)) {
    return VELMORA2_FRONTEND_INVALID_ARGUMENT;
  }
  *problem = SsmlProblem();
  int status = 0;
  try {
    std::vector<SpeechPiece> read;
    std::vector<std::string> said;
    status = Parse(document, length, read, said, *problem);
    if (status == 0) {
      // Room first, so that nothing is given unless all is.
      if (warnings != nullptr) warnings->reserve(warnings->size() + said.size());
      pieces->swap(read);
      if (warnings != nullptr) {
        for (std::string& warning : said) warnings->push_back(std::move(warning));
      }
      return 0;
    }
  } catch (const std::bad_alloc&) {
    status = VELMORA2_FRONTEND_OUT_OF_MEMORY;
  }
  if (status == VELMORA2_FRONTEND_OUT_OF_MEMORY) {
    // The place and message of a failure that may not allocate: a short
    // message fits in the string itself.
    problem->status = status;
    problem->line = problem->column = 0;
    problem->message = "out of memory";
  }
  return status;
}

}  // namespace frontend
}  // namespace velmora2

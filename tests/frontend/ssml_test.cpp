// The SSML reader: documents and the pieces they are read into, the
// say-as readings against the front end's own reading of the same thing
// written out, and the documents it refuses, with their places.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/ssml_reader.h"
#include "tests/frontend/engine_speech.h"
#include "tests/frontend/test_frontend.h"
#include "velmora2_frontend.h"

namespace velmora2 {
namespace {

using frontend::ReadSsml;
using frontend::SpeechPiece;
using frontend::SsmlProblem;
using testing::Notation;
using testing::Speech;
using testing::SharedFrontend;

// A piece in a few characters: text(...), notation(...), break(ms),
// mark(name); the controls where they are not the caller's, as
// [rate pitch volume] with two decimals.
std::string Describe(const SpeechPiece& piece) {
  // A break or a mark returns at once, so neither shows its text or its controls; a test that
  // cares about those has to look at the raw piece.
  switch (piece.kind) {
    case SpeechPiece::Kind::kBreak:
      return "break(" + std::to_string(piece.breakMilliseconds) + ")";
    case SpeechPiece::Kind::kMark:
      return "mark(" + piece.mark + ")";
    default:
      break;
  }
  // Past the switch the kind is neither a break nor a mark, so whatever is not kText is printed as
  // notation.
  std::string out = piece.kind == SpeechPiece::Kind::kText ? "text" : "notation";
  const frontend::RelativeControls& c = piece.controls;
  // The exact comparison suits controls that were left alone at 1, 0 and 1. A piece with one
  // changed value shows all three, so a pitch of +2 alone prints as [1.00 2.00 1.00].
  if (c.rate != 1.0 || c.pitch != 0.0 || c.volume != 1.0) {
    char controls[64];
    // Two decimals make the expected strings independent of small rounding: a volume of 1.9953
    // prints as 2.00. snprintf cuts at 64 bytes, so an absurdly large value shortens the text and
    // cannot overrun the buffer.
    std::snprintf(controls, sizeof controls, "[%.2f %.2f %.2f]", c.rate, c.pitch, c.volume);
    out += controls;
  }
  return out + "(" + piece.text + ")";
}

// The result of one read, in two forms: the joined string is what most cases compare, and raw
// keeps the pieces for the tests that need their kind, place or exact text. The status starts at
// -1, so a Read that was not filled does not pass for success.
struct Read {
  int status = -1;
  std::string pieces;  // described, joined by " "
  std::vector<std::string> warnings;
  SsmlProblem problem;
  std::vector<SpeechPiece> raw;
};

// Hands the bytes over with their length and gathers all the outputs, so a test can check the
// pieces, warnings and problem of the same read. The status is not checked here; that is left to
// the caller.
Read ReadDocument(const std::string& document) {
  Read read;
  read.status = ReadSsml(document.data(), document.size(), &read.raw, &read.warnings, &read.problem);
  // Describe returns at least a kind and its brackets, so an empty string here means that no piece
  // has been added yet and no space is due.
  for (const SpeechPiece& piece : read.raw) read.pieces += (read.pieces.empty() ? "" : " ") + Describe(piece);
  return read;
}

// A document that must be accepted, and its pieces as ReadDocument joins them. The comparison is
// on the whole string, so a missing, extra or reordered piece fails.
struct DocumentCase {
  const char* document;
  const char* pieces;
};

// Besides the values, the expected strings pin where text is split. A CDATA section and a
// character reference stay in the text around them, while strength "none" adds no break and yet
// leaves two text pieces. Where a sentence and a paragraph end together there is one pause of 800,
// not 500 and then 800.
TEST(Ssml, DocumentsAndTheirPieces) {
  // Relative values work on the ones around them: 200% inside 150% gives 1.5 * 2 = 3.00, and -20%
  // gives 1.5 * 0.8 = 1.20, but the word x-slow gives 0.50 whatever surrounds it. Pitch is
  // compared in semitones, so +100%, a doubling, is 12.00. The two Hz cases agree on a base of
  // 217: 434 is twice that, +12, and 217 - 108.5 is half of it, -12.
  const DocumentCase cases[] = {
      // Text, its white space folded (a line break kept: the front end ends
      // a sentence there); the namespace and language accepted.
      {"<speak>こんにちは</speak>", "text(こんにちは)"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<speak version=\"1.1\" "
       "xmlns=\"http://www.w3.org/2001/10/synthesis\" xml:lang=\"ja-JP\">\n  今日は\n  晴れ  です。\n</speak>",
       "text(今日は\n晴れ です。)"},
      {"<speak></speak>", ""},
      {"<speak> &amp; &lt;&#x3042;&#12354;<![CDATA[<b>]]><!-- not read --></speak>", "text(& <ああ<b>)"},
      // Breaks: a time, a strength, the default; a time rules over a strength.
      {"<speak>あ<break time=\"300ms\"/>い<break time=\"1.5s\"/>う<break/>え</speak>",
       "text(あ) break(300) text(い) break(1500) text(う) break(250) text(え)"},
      {"<speak>あ<break strength=\"x-weak\"/>い<break strength=\"strong\"/>う"
       "<break strength=\"x-strong\" time=\"20ms\"/>え<break strength=\"none\"/>お</speak>",
       "text(あ) break(80) text(い) break(500) text(う) break(20) text(え) text(お)"},
      {"<speak><break time=\"200ms\"/>あ</speak>", "break(200) text(あ)"},
      // Marks where they stand, also between two texts and at the end.
      {"<speak><mark name=\"__spd_0\"/>あ。<mark name=\"__spd_1\"/>い<mark name=\"end\"/></speak>",
       "mark(__spd_0) text(あ。) mark(__spd_1) text(い) mark(end)"},
      // Sentences and paragraphs: a pause between them, none at the ends;
      // a mark between two sentences after the pause; a break replaces it.
      {"<speak><s>あ</s><s>い</s></speak>", "text(あ) break(500) text(い)"},
      {"<speak><p><s>あ</s><s>い</s></p><p>う</p></speak>", "text(あ) break(500) text(い) break(800) text(う)"},
      {"<speak><s>あ</s><mark name=\"m\"/><s>い</s></speak>", "text(あ) break(500) mark(m) text(い)"},
      {"<speak><s>あ</s><break time=\"2s\"/><s>い</s></speak>", "text(あ) break(2000) text(い)"},
      {"<speak>あ<s>い</s>う</speak>", "text(あ) break(500) text(い) break(500) text(う)"},
      // Prosody: words from the caller's values, percentages and steps from
      // the values around; nesting multiplies and adds.
      {"<speak><prosody rate=\"fast\" pitch=\"+2st\" volume=\"+6dB\">速く</prosody>普通</speak>",
       "text[1.50 2.00 2.00](速く) text(普通)"},
      {"<speak><prosody rate=\"150%\"><prosody rate=\"200%\" pitch=\"-3st\">あ</prosody>"
       "<prosody rate=\"-20%\" pitch=\"x-high\">い</prosody><prosody rate=\"x-slow\">う</prosody></prosody></speak>",
       "text[3.00 -3.00 1.00](あ) text[1.20 6.00 1.00](い) text[0.50 0.00 1.00](う)"},
      {"<speak><prosody volume=\"soft\">あ<prosody volume=\"50%\">い</prosody></prosody>"
       "<prosody volume=\"silent\">う</prosody><prosody volume=\"x-loud\" pitch=\"low\">え</prosody></speak>",
       "text[1.00 0.00 0.50](あ) text[1.00 0.00 0.25](い) text[1.00 0.00 0.00](う) text[1.00 -3.00 2.00](え)"},
      {"<speak><prosody pitch=\"+100%\">あ</prosody><prosody pitch=\"-108.5Hz\">い</prosody>"
       "<prosody pitch=\"434Hz\" rate=\"2\">う</prosody></speak>",
       "text[1.00 12.00 1.00](あ) text[1.00 -12.00 1.00](い) text[2.00 12.00 1.00](う)"},
      // Emphasis: a little slower, louder and higher.
      {"<speak><emphasis>あ</emphasis><emphasis level=\"strong\">い</emphasis>"
       "<emphasis level=\"reduced\">う</emphasis><emphasis level=\"none\">え</emphasis></speak>",
       "text[0.95 0.50 1.20](あ) text[0.90 1.00 1.40](い) text[1.05 -0.50 0.80](う) text(え)"},
      // sub: the alias, within the text around it.
      {"<speak>今日は<sub alias=\"とうきょう\">東京</sub>です</speak>", "text(今日はとうきょうです)"},
      // phoneme: our notation as it is; another alphabet's text as text.
      {"<speak>名前は<phoneme alphabet=\"x-velmora2\" ph=\" べろ'もら \">ベロモラ</phoneme>です</speak>",
       "text(名前は) notation(べろ'もら) text(です)"},
      {"<speak>名前は<phoneme alphabet=\"ipa\" ph=\"beɾomoɾa\">ベロモラ</phoneme>です</speak>",
       "text(名前はベロモラです)"},
      // say-as takes the controls around it.
      {"<speak><prosody rate=\"slow\"><say-as interpret-as=\"digits\">123</say-as></prosody></speak>",
       "notation[0.75 0.00 1.00](<NUM VAL=123>。)"},
      // voice, lang, audio: their content is read.
      {"<speak><voice gender=\"female\">あ</voice><lang xml:lang=\"en\">B</lang>"
       "<audio src=\"yo.wav\">よー<desc>a man says yo</desc></audio></speak>",
       "text(あBよー)"},
  };
  // The checks are EXPECTs, so one failing case does not hide those after it; the document is
  // printed to tell them apart.
  for (const DocumentCase& c : cases) {
    const Read read = ReadDocument(c.document);
    // The status needs its own check: a refused document leaves no pieces, and its empty string
    // would match the case <speak></speak>.
    EXPECT_EQ(read.status, 0) << c.document << ": " << read.problem.message;
    EXPECT_EQ(read.pieces, c.pieces) << c.document;
  }
}

TEST(Ssml, PiecesKnowWhereTheyBegan) {
  const Read read = ReadDocument("<speak>\n  <s>今日は</s>\n  <mark name=\"m\"/>日本語<break/></speak>");
  ASSERT_EQ(read.status, 0);
  // This also guards the loop below: the string has five pieces, as many as there are rows in
  // places, so the index cannot run past the table.
  ASSERT_EQ(read.pieces, "text(今日は) break(500) mark(m) text(日本語) break(250)");
  // The places do not rise with the order of the pieces. The sentence pause comes before the mark
  // at 3:3 but carries 3:19, the place of the text that follows it, since it is that text which
  // makes the pause needed.
  const std::size_t places[][2] = {{2, 6}, {3, 19}, {3, 3}, {3, 19}, {3, 22}};
  for (std::size_t i = 0; i < read.raw.size(); ++i) {
    EXPECT_EQ(read.raw[i].line, places[i][0]) << i;
    EXPECT_EQ(read.raw[i].column, places[i][1]) << i;
  }
}

// What speech-dispatcher 0.11 sends: text it wraps in <speak> with its own
// marks after sentence ends, and the SSML of its own test of the markup.
TEST(Ssml, SpeechDispatcherDocuments) {
  // The space after the mark is dropped because it begins a new piece, while the spaces inside the
  // text stay.
  EXPECT_EQ(ReadDocument("<speak>Hello.<mark name=\"__spd_0\"/> 今日は &lt;晴れ&gt; &amp; 暖かい</speak>").pieces,
            "text(Hello.) mark(__spd_0) text(今日は <晴れ> & 暖かい)");
  // White space at the edges of each prosody text goes, including the line breaks just after the
  // opening tags, and a comment after the closing </speak> is allowed. The two volumes stand side
  // by side, so the second starts again from 1 and is not scaled by the first.
  const Read read = ReadDocument(
      "<speak>\nThis sentence starts out normally, <prosody volume=\"loud\">\nbut then speaks loudly,</prosody>"
      "<prosody volume=\"soft\">\nand ends very softly.</prosody>\n</speak>\n"
      "<!-- and -->");
  EXPECT_EQ(read.pieces,
            "text(This sentence starts out normally,) text[1.00 0.00 1.50](but then speaks loudly,) "
            "text[1.00 0.00 0.50](and ends very softly.)");
  // Lines of a text it wraps stay lines, each a sentence for the front end.
  EXPECT_EQ(ReadDocument("<speak>ファイル\n編集 \n\t表示\n</speak>").pieces, "text(ファイル\n編集\n表示)");
  // An attribute the reader does not use costs a warning, not the document: the content of <voice>
  // is still read, and the warning gives the place of the element's tag.
  const Read voice = ReadDocument("<speak>\n<voice age=\"8\">Human beings</voice>\n</speak>");
  EXPECT_EQ(voice.pieces, "text(Human beings)");
  EXPECT_EQ(voice.warnings, std::vector<std::string>{"line 2, column 1: ignored the attribute age of <voice>"});
}

// These inputs are accepted with a changed or dropped part, unlike the bad values in
// RefusedDocumentsSayWhereAndWhy, which stop the read. The warnings are compared as a whole list,
// so their order and number count too.
TEST(Ssml, IgnoredAttributesAndValuesAreWarnedOf) {
  const Read read = ReadDocument(
      "<speak foo=\"1\">\n<prosody rate=\"fast\" contour=\"(0%,+20Hz)\">あ</prosody>"
      "<break time=\"60s\"/><audio src=\"a.wav\"/>"
      "<say-as interpret-as=\"ordinal\">3</say-as><say-as interpret-as=\"cardinal\">三</say-as>"
      "<prosody rate=\"2000%\">う<prosody rate=\"x-fast\">い</prosody></prosody></speak>");
  ASSERT_EQ(read.status, 0);
  // The 60s break is cut to 10000 and the rate of 2000% to 10.00. The x-fast inside gives 2.00 and
  // not a multiple of 10, as a word replaces the rate around it. The two say-as texts that could
  // not be read join into one piece, 3三.
  EXPECT_EQ(read.pieces, "text[1.50 0.00 1.00](あ) break(10000) text(3三) text[10.00 0.00 1.00](う) text[2.00 0.00 1.00](い)");
  const std::vector<std::string> expected = {
      "line 1, column 1: ignored the attribute foo of <speak>",
      "line 2, column 1: ignored the attribute contour of <prosody>",
      "line 2, column 54: a break of 60s was cut to 10000 ms",
      "line 2, column 73: ignored the attribute src of <audio>",
      "line 2, column 73: <audio> is not played: its text is read",
      "line 2, column 93: interpret-as \"ordinal\" is not known: the text is read",
      "line 2, column 134: \"三\" is no cardinal: the text is read",
      "line 2, column 176: the prosody of <prosody> was limited",
  };
  EXPECT_EQ(read.warnings, expected);
}

// One say-as element and what its reading is held against. A null pointer leaves out that
// comparison; the checks on kind, warnings and acceptance by the engine run for each case
// regardless.
struct SayAsCase {
  const char* element;   // the say-as element
  const char* notation;  // the notation written, where the case pins it
  const char* text;      // a text the front end reads the same way, or null
  const char* spoken;    // or plain notation that the engine says alike
};

// Each reading is spoken by the engine as the front end's reading of the
// same thing written out in Japanese, or as plain kana.
TEST(Ssml, SayAsReadings) {
  // A cardinal is a value, so 007 becomes 7, while digits keep their zeros and lose only the
  // space: 090 1234 becomes 0901234. Brackets and spaces in a telephone number become hyphens, so
  // (03) 1234 5678 gives 03-1234-5678, and a leading plus is spoken as a word of its own. A date
  // without a format is read here as year, month, day; the format is what makes 20.3.1999 the 20th
  // of March.
  const SayAsCase cases[] = {
      {"<say-as interpret-as=\"cardinal\">1234</say-as>", "<NUMK VAL=1234>。", "1234", nullptr},
      {"<say-as interpret-as=\"cardinal\">007</say-as>", "<NUMK VAL=7>。", "7", nullptr},
      {"<say-as interpret-as=\"cardinal\">-1,234.5</say-as>", nullptr, "-1234.5", nullptr},
      {"<say-as interpret-as=\"cardinal\">１２</say-as>", "<NUMK VAL=12>。", "12", nullptr},
      {"<say-as interpret-as=\"digits\">1234</say-as>", "<NUM VAL=1234>。", nullptr, nullptr},
      {"<say-as interpret-as=\"digits\">090 1234</say-as>", "<NUM VAL=0901234>。", "0901234", nullptr},
      {"<say-as interpret-as=\"characters\">ABC</say-as>", "え'ー/び'ー/し'ー。", nullptr, nullptr},
      {"<say-as interpret-as=\"characters\">a1か</say-as>", "え'ー/<NUM VAL=1>/か。", nullptr, nullptr},
      {"<say-as interpret-as=\"date\">2024-01-04</say-as>", nullptr, "2024年1月4日", nullptr},
      {"<say-as interpret-as=\"date\" format=\"mdy\">1/1/2025</say-as>", nullptr, "2025年1月1日", nullptr},
      {"<say-as interpret-as=\"date\" format=\"dmy\">20.3.1999</say-as>", nullptr, "1999年3月20日", nullptr},
      {"<say-as interpret-as=\"date\" format=\"md\">12/24</say-as>", nullptr, "12月24日", nullptr},
      {"<say-as interpret-as=\"date\" format=\"d\">1</say-as>", "ついたち'。", nullptr, nullptr},
      {"<say-as interpret-as=\"date\">2024年3月1日</say-as>", nullptr, "2024年3月1日", nullptr},
      {"<say-as interpret-as=\"time\">10:30</say-as>", nullptr, "10時30分", nullptr},
      {"<say-as interpret-as=\"time\">9:05:07</say-as>", nullptr, "9時5分7秒", nullptr},
      {"<say-as interpret-as=\"time\">18時</say-as>", nullptr, "18時", nullptr},
      {"<say-as interpret-as=\"telephone\">03-1234-5678</say-as>", "<NUM VAL=03-1234-5678>。", "03-1234-5678",
       nullptr},
      {"<say-as interpret-as=\"telephone\">(03) 1234 5678</say-as>", "<NUM VAL=03-1234-5678>。", nullptr, nullptr},
      {"<say-as interpret-as=\"telephone\">+81-3-1234</say-as>", "ぷらす/<NUM VAL=81-3-1234>。", nullptr, nullptr},
  };
  for (const SayAsCase& c : cases) {
    const Read read = ReadDocument(std::string("<speak>") + c.element + "</speak>");
    // An ASSERT ends the whole test, not just this case, so the cases after a refused one do not
    // run.
    ASSERT_EQ(read.status, 0) << c.element << ": " << read.problem.message;
    // Exactly one piece is required before raw[0] is used. It also shows that the element was not
    // split up, as characters without a reading would split it.
    ASSERT_EQ(read.raw.size(), 1u) << c.element << ": " << read.pieces;
    const SpeechPiece& piece = read.raw[0];
    EXPECT_EQ(piece.kind, SpeechPiece::Kind::kNotation) << c.element;
    // A say-as that cannot be read falls back to text with a warning, so the kind above and the
    // empty list here together show that the reading was really made.
    EXPECT_EQ(read.warnings, std::vector<std::string>()) << c.element;
    if (c.notation != nullptr) {
      EXPECT_EQ(piece.text, c.notation) << c.element;
    }
    const std::string speech = Speech(piece.text);
    // This has to hold for the comparisons below to mean anything: two notations that both gave
    // empty speech would compare as equal.
    EXPECT_FALSE(speech.empty()) << c.element << ": the engine refuses " << piece.text;
    if (c.text != nullptr) {
      // The comparison is between the speech, not the notations, so the reader may write
      // 2024-01-04 in another way than the front end writes 2024年1月4日 as long as both sound the
      // same.
      const std::string written = Notation(SharedFrontend(), c.text);
      // With EXPECT_TRUE a failure shows the two notations; EXPECT_EQ would print the speech data
      // itself.
      EXPECT_TRUE(speech == Speech(written)) << c.element << ": " << piece.text << " is not spoken as " << written;
    }
    if (c.spoken != nullptr) {
      EXPECT_TRUE(speech == Speech(c.spoken)) << c.element << ": " << piece.text << " is not spoken as " << c.spoken;
    }
  }
}

// One say-as can give several pieces. Each run of characters with a reading is a notation closed
// by its own 。, the 漢 between them is passed on as text for the front end to read, and the space
// gives nothing.
TEST(Ssml, CharactersWithoutAReadingOfTheirOwnAreText) {
  EXPECT_EQ(ReadDocument("<speak><say-as interpret-as=\"characters\">A漢 b</say-as></speak>").pieces,
            "notation(え'ー。) text(漢) notation(び'ー。)");
}

// A document that must be refused, with the status, the place counted from 1 and the exact
// message.
struct RefusedCase {
  const char* document;
  int status;
  std::size_t line;
  std::size_t column;
  const char* message;
};

// Syntax errors are those of the XML itself; element errors are well-formed XML that breaks the
// rules of the reader. Both must name a place the writer of the document can find.
TEST(Ssml, RefusedDocumentsSayWhereAndWhy) {
  const int syntax = VELMORA2_FRONTEND_SSML_SYNTAX;
  const int element = VELMORA2_FRONTEND_SSML_ELEMENT;
  // A mismatched end tag is placed at its name: in <speak>あ</spaek> the tag starts at 9 and the
  // name at 11. Element errors point at the < of the element at fault, often column 8, right after
  // <speak>; text inside <break> points at the text, 7 + 7 + 1 = 15. Numbers need their units, so
  // a time of 300 and a volume of +6 are refused. A prefix counts as part of the name, so
  // <ssml:break> is unknown.
  const RefusedCase cases[] = {
      {"", syntax, 1, 1, "not well-formed XML: no element found"},
      {"<speak>あ</spaek>", syntax, 1, 11, "not well-formed XML: mismatched tag"},
      {"<speak>\n  いい<break time=\"1s\">\n</speak>", syntax, 3, 3, "not well-formed XML: mismatched tag"},
      {"<speak>a &nbsp; b</speak>", syntax, 1, 10, "not well-formed XML: undefined entity"},
      {"<speak>あ</speak><speak/>", syntax, 1, 17, "not well-formed XML: junk after document element"},
      {"<speak>\xff</speak>", syntax, 1, 8, "not well-formed XML: not well-formed (invalid token)"},
      {"<speak>\n<foo>あ</foo></speak>", element, 2, 1, "unknown element <foo>"},
      {"<speak>\n<s>あ<ssml:break/></s></speak>", element, 2, 5, "unknown element <ssml:break>"},
      {"<p>あ</p>", element, 1, 1, "the document must start with <speak>, not <p>"},
      {"<speak><s><speak/></s></speak>", element, 1, 11, "<speak> inside <s>"},
      {"<speak><say-as interpret-as=\"digits\">1<mark name=\"a\"/></say-as></speak>", element, 1, 39,
       "<mark> inside <say-as>, which holds only text"},
      {"<speak><break>あ</break></speak>", element, 1, 15, "text inside <break>"},
      {"<speak><desc>あ</desc></speak>", element, 1, 8, "<desc> outside <audio>"},
      {"<speak><break time=\"300\"/></speak>", element, 1, 8, "bad value \"300\" of time in <break>"},
      {"<speak><break time=\"-1s\"/></speak>", element, 1, 8, "bad value \"-1s\" of time in <break>"},
      {"<speak><break strength=\"loud\"/></speak>", element, 1, 8, "bad value \"loud\" of strength in <break>"},
      {"<speak><prosody rate=\"0%\">あ</prosody></speak>", element, 1, 8, "bad value \"0%\" of rate in <prosody>"},
      {"<speak><prosody pitch=\"high-ish\">あ</prosody></speak>", element, 1, 8,
       "bad value \"high-ish\" of pitch in <prosody>"},
      {"<speak><prosody volume=\"+6\">あ</prosody></speak>", element, 1, 8,
       "bad value \"+6\" of volume in <prosody>"},
      {"<speak><emphasis level=\"very\">あ</emphasis></speak>", element, 1, 8,
       "bad value \"very\" of level in <emphasis>"},
      {"<speak><say-as>1</say-as></speak>", element, 1, 8, "<say-as> needs interpret-as"},
      {"<speak><say-as interpret-as=\"date\" format=\"yy\">1</say-as></speak>", element, 1, 8,
       "bad value \"yy\" of format in <say-as>"},
      {"<speak><sub>東京</sub></speak>", element, 1, 8, "<sub> needs alias"},
      {"<speak><phoneme alphabet=\"x-velmora2\">あ</phoneme></speak>", element, 1, 8, "<phoneme> needs ph"},
      {"<speak><phoneme ph=\"  \">あ</phoneme></speak>", element, 1, 8, "empty ph in <phoneme>"},
      {"<speak><mark/></speak>", element, 1, 8, "<mark> needs name"},
  };
  for (const RefusedCase& c : cases) {
    // Both outputs start with something in them, so that a refusal which cleared them would show
    // as well as one which appended to them.
    std::vector<SpeechPiece> pieces(1);
    std::vector<std::string> warnings{"before"};
    SsmlProblem problem;
    // For the empty document this gives a valid pointer with a size of 0, which must be refused as
    // bad syntax and not as a bad argument.
    const std::string document = c.document;
    EXPECT_EQ(ReadSsml(document.data(), document.size(), &pieces, &warnings, &problem), c.status) << c.document;
    // The status is given twice, as the return value and in the problem, and the two must agree.
    EXPECT_EQ(problem.status, c.status) << c.document;
    EXPECT_EQ(problem.line, c.line) << c.document;
    EXPECT_EQ(problem.column, c.column) << c.document;
    EXPECT_EQ(problem.message, c.message) << c.document;
    // Nothing of the document is given.
    EXPECT_EQ(pieces.size(), 1u) << c.document;
    EXPECT_EQ(warnings, std::vector<std::string>{"before"}) << c.document;
  }
}

// <speak> counts as the first level. The loops start at 1 and so add one <s> fewer than the limit:
// with 64 that is 63, and the innermost stands exactly at the limit and is accepted.
TEST(Ssml, NestingIsBounded) {
  std::string document = "<speak>";
  for (std::size_t i = 1; i < frontend::kMaxSsmlDepth; ++i) document += "<s>";
  document += "あ";
  for (std::size_t i = 1; i < frontend::kMaxSsmlDepth; ++i) document += "</s>";
  // The sentences all begin before the text and end after it, so no pause is due however many
  // there are.
  EXPECT_EQ(ReadDocument(document + "</speak>").pieces, "text(あ)");
  // substr(7) takes off the <speak> so that a <p> can go in after it. That puts the last <s> at
  // level 65, one too deep, with the rest of the document unchanged.
  const Read deeper = ReadDocument("<speak><p>" + document.substr(7) + "</p></speak>");
  EXPECT_EQ(deeper.status, VELMORA2_FRONTEND_SSML_ELEMENT);
  EXPECT_EQ(deeper.problem.message, "elements nested deeper than 64");
  // The tags <speak><p> fill 10 columns, so the first <s> is at 11 and each further one 3 later.
  // The one refused is the 63rd: 11 + 3 * 62 = 197.
  EXPECT_EQ(deeper.problem.column, 11 + 3 * (frontend::kMaxSsmlDepth - 2));
}

// No entity of a document's own is expanded, and nothing is loaded.
TEST(Ssml, EntitiesAreNotExpanded) {
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE speak [\n<!ENTITY a \"hahahahahahahahahaha\">\n";
  // Each entity from b to k holds ten references to the one before it, so &k; would grow to 10^10
  // copies of a from a document of about a kilobyte.
  for (char c = 'b'; c <= 'k'; ++c) {
    laughs += std::string("<!ENTITY ") + c + " \"";
    // c - 1 is an int, so the cast is needed to append it as a letter.
    for (int i = 0; i < 10; ++i) laughs += std::string("&") + static_cast<char>(c - 1) + ";";
    laughs += "\">\n";
  }
  laughs += "]>\n<speak>&k;</speak>";
  const auto start = std::chrono::steady_clock::now();
  const Read read = ReadDocument(laughs);
  // The limit is loose on purpose of being stable on slow machines, yet far below what writing out
  // 10^10 copies would take. steady_clock is not moved by changes to the system time.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(read.status, VELMORA2_FRONTEND_SSML_SYNTAX);
  EXPECT_EQ(read.problem.message, "a document type with declarations is not accepted");
  EXPECT_EQ(read.problem.line, 2u);

  // The same refusal must meet an entity that points to a file, before its use in the text
  // matters.
  const Read external = ReadDocument(
      "<!DOCTYPE speak [<!ENTITY file SYSTEM \"file:///etc/passwd\">]><speak>&file;</speak>");
  EXPECT_EQ(external.status, VELMORA2_FRONTEND_SSML_SYNTAX);

  // A document type that only names the DTD is read without it; an entity
  // that DTD would declare is not known.
  const std::string named =
      "<!DOCTYPE speak PUBLIC \"-//W3C//DTD SYNTHESIS 1.0//EN\" "
      "\"http://www.w3.org/TR/speech-synthesis/synthesis.dtd\">\n<speak>あ";
  EXPECT_EQ(ReadDocument(named + "</speak>").pieces, "text(あ)");
  const Read skipped = ReadDocument(named + "&nbsp;</speak>");
  EXPECT_EQ(skipped.status, VELMORA2_FRONTEND_SSML_SYNTAX);
  // The message differs from the plain undefined entity of the refused cases. When a document
  // names an outside DTD that is not read, XML does not count an undeclared entity as a
  // well-formedness error, so it has to be refused separately or it would be lost without notice.
  EXPECT_EQ(skipped.problem.message, "undefined entity &nbsp;");
  EXPECT_EQ(skipped.problem.line, 2u);
  // <speak> takes 7 columns and あ one, so the entity begins at 9.
  EXPECT_EQ(skipped.problem.column, 9u);
}

// The first three calls each lack one thing the reader needs: somewhere to put the pieces,
// somewhere to put the problem, and a document to go with a size that is not 0.
TEST(Ssml, ArgumentsAndStatusTexts) {
  std::vector<SpeechPiece> pieces;
  SsmlProblem problem;
  EXPECT_EQ(ReadSsml("<speak/>", 8, nullptr, nullptr, &problem), VELMORA2_FRONTEND_INVALID_ARGUMENT);
  EXPECT_EQ(ReadSsml("<speak/>", 8, &pieces, nullptr, nullptr), VELMORA2_FRONTEND_INVALID_ARGUMENT);
  EXPECT_EQ(ReadSsml(nullptr, 1, &pieces, nullptr, &problem), VELMORA2_FRONTEND_INVALID_ARGUMENT);
  // Warnings may be left out; the document need not end in a zero.
  EXPECT_EQ(ReadSsml("<speak>あ</speak>XYZ", 18, &pieces, nullptr, &problem), 0);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].text, "あ");
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
  // addresses.
  EXPECT_STREQ(Velmora2Frontend_StatusText(VELMORA2_FRONTEND_SSML_SYNTAX), "the SSML document is not well-formed");
  EXPECT_STREQ(Velmora2Frontend_StatusText(VELMORA2_FRONTEND_SSML_ELEMENT),
               "the SSML document has an unknown element or a bad attribute value");
}

}  // namespace
}  // namespace velmora2

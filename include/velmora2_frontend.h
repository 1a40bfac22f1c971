/*
 * velmora2_frontend.h: ordinary Japanese text to the phonetic notation that
 * Velmora2_Synthe reads.
 *
 * A converter is opened once on a MeCab dictionary (the NAIST Japanese
 * dictionary as Debian's open-jtalk-mecab-naist-jdic ships it, with the
 * dicrc this project provides) and may then be used from several threads at
 * once. Each call analyses one UTF-8 text and returns an analysis: the
 * notation as one or more lines, each of which one call of Velmora2_Synthe
 * accepts, the accent phrases as data, and the warnings. Nothing is printed.
 *
 *   Velmora2Frontend *frontend = NULL;
 *   if (Velmora2Frontend_Open(NULL, &frontend) != 0) ...;
 *   Velmora2Analysis *analysis = NULL;
 *   size_t offset = 0;
 *   int status = Velmora2Frontend_Analyze(frontend, text, strlen(text), &analysis, &offset);
 *   for (size_t i = 0; status == 0 && i < Velmora2Analysis_LineCount(analysis); ++i)
 *     Velmora2_Synthe(Velmora2Analysis_LineShiftJis(analysis, i), 100, &size, NULL);
 *   Velmora2Analysis_Free(analysis);
 *   Velmora2Frontend_Close(frontend);
 */
#ifndef VELMORA2_FRONTEND_H
#define VELMORA2_FRONTEND_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__) && !defined(_WIN32)
#define VELMORA2_FRONTEND_API __attribute__((visibility("default")))
#else
#define VELMORA2_FRONTEND_API
#endif

/* Status codes. 0 is success; every failure has one of these. */
#define VELMORA2_FRONTEND_OK 0
/* The dictionary folder is missing or MeCab cannot load it. */
#define VELMORA2_FRONTEND_NO_DICTIONARY 3001
/* The text is not valid UTF-8; the byte offset of the first bad byte is
 * written to the offset argument. */
#define VELMORA2_FRONTEND_BAD_UTF8 3002
/* Memory ran out. */
#define VELMORA2_FRONTEND_OUT_OF_MEMORY 3003
/* A required pointer argument is null, or an index is out of range. */
#define VELMORA2_FRONTEND_INVALID_ARGUMENT 3004
/* A user dictionary file cannot be read. */
#define VELMORA2_FRONTEND_USER_DICTIONARY_UNREADABLE 3005
/* A user dictionary line is malformed (no tab, an empty surface, one that
 * is not UTF-8 or one of more than 256 characters, or a reading that is not
 * kana of the notation with at most one accent mark); its 1-based line
 * number is written to the line argument. */
#define VELMORA2_FRONTEND_USER_DICTIONARY_SYNTAX 3006
/* MeCab failed to analyse the text. */
#define VELMORA2_FRONTEND_ANALYSIS_FAILED 3007
/* An SSML document is not well-formed XML; its line and column are given. */
#define VELMORA2_FRONTEND_SSML_SYNTAX 3008
/* An SSML document has an unknown element or a bad value of a known
 * attribute. */
#define VELMORA2_FRONTEND_SSML_ELEMENT 3009

/* A short English description of a status code ("unknown status" for codes
 * that are not listed above). */
VELMORA2_FRONTEND_API const char *Velmora2Frontend_StatusText(int status);

typedef struct Velmora2Frontend Velmora2Frontend;
typedef struct Velmora2Analysis Velmora2Analysis;

/* The dictionary folder that Velmora2Frontend_Open uses for a null
 * dictionary: the installed one when it exists, otherwise the one made in
 * the build tree. */
VELMORA2_FRONTEND_API const char *Velmora2Frontend_DefaultDictionary(void);

/* Opens a converter on the MeCab dictionary folder `dictionary` (which holds
 * sys.dic, matrix.bin, char.bin, unk.dic and dicrc), or on the default one
 * when it is null. On success *frontend receives the converter. */
VELMORA2_FRONTEND_API int Velmora2Frontend_Open(const char *dictionary, Velmora2Frontend **frontend);

/* Closes a converter; a null pointer is ignored. No call on it may still be
 * running. */
VELMORA2_FRONTEND_API void Velmora2Frontend_Close(Velmora2Frontend *frontend);

/* Adds the words of a user dictionary: UTF-8 lines "surface<TAB>reading",
 * the reading in the notation's kana with an optional accent mark "'" after
 * the accented mora (for example "ベロ'モラ"; no mark: unaccented). Empty
 * lines and lines starting with "#" are skipped. A surface found in a text
 * is read as written here, overriding the analysis; a later entry for the
 * same surface replaces an earlier one. On a syntax error nothing of the
 * file is added and *line (when not null) receives its line number. May be
 * called while other threads convert with the same converter. */
VELMORA2_FRONTEND_API int Velmora2Frontend_LoadUserDictionary(Velmora2Frontend *frontend, const char *path,
                                                              size_t *line);
/* The same, from `length` bytes of TSV text in memory. */
VELMORA2_FRONTEND_API int Velmora2Frontend_AddUserWords(Velmora2Frontend *frontend, const char *tsv,
                                                        size_t length, size_t *line);

/* Analyses `length` bytes of UTF-8 text (it need not be zero-terminated).
 * On success *analysis receives the result, to be released with
 * Velmora2Analysis_Free. On VELMORA2_FRONTEND_BAD_UTF8, *offset (when not
 * null) receives the byte offset of the first byte that is not valid UTF-8.
 * Line breaks end sentences. */
VELMORA2_FRONTEND_API int Velmora2Frontend_Analyze(Velmora2Frontend *frontend, const char *text, size_t length,
                                                   Velmora2Analysis **analysis, size_t *offset);

/* Releases an analysis; a null pointer is ignored. */
VELMORA2_FRONTEND_API void Velmora2Analysis_Free(Velmora2Analysis *analysis);

/* The notation lines: each is zero-terminated and is accepted by one call of
 * Velmora2_Synthe (status 0). A text that fits one call gives one line; a
 * longer one is cut after sentences, or at pauses inside a sentence too long
 * for one call. A text with nothing to say gives no line. */
VELMORA2_FRONTEND_API size_t Velmora2Analysis_LineCount(const Velmora2Analysis *analysis);
/* Line `index` in UTF-8, or null for an index out of range. */
VELMORA2_FRONTEND_API const char *Velmora2Analysis_Line(const Velmora2Analysis *analysis, size_t index);
/* Line `index` in Shift-JIS, ready for Velmora2_Synthe, or null. */
VELMORA2_FRONTEND_API const char *Velmora2Analysis_LineShiftJis(const Velmora2Analysis *analysis, size_t index);

/* What follows an accent phrase. */
#define VELMORA2_PAUSE_NONE 0     /* "/": the next phrase follows without a pause */
#define VELMORA2_PAUSE_COMMA 1    /* "、": a short pause */
#define VELMORA2_PAUSE_PERIOD 2   /* "。": the end of a sentence */
#define VELMORA2_PAUSE_QUESTION 3 /* "？": a question's end, with a rising pitch */

/* One accent phrase of the analysis. */
typedef struct Velmora2Phrase {
  size_t line;              /* the index of the line that holds it */
  size_t mora_count;        /* the number of items in morae */
  const char *const *morae; /* UTF-8: one mora each, spelled as the line spells
                               it (hiragana: きゃ, ん, ー, ...; katakana where
                               the devoicing needs it: _キ, キ), or a whole
                               number tag ("<NUMK VAL=3 COUNTER=ほん>"), whose
                               morae the engine makes */
  int accent;               /* 0: no accent nucleus; k: the nucleus is item k (1-based) */
  int pause;                /* VELMORA2_PAUSE_* after the phrase */
  const char *notation;     /* the phrase as its line writes it, without the mark after it */
  size_t source_begin;      /* the byte range of the caller's text it was read from */
  size_t source_end;
} Velmora2Phrase;

VELMORA2_FRONTEND_API size_t Velmora2Analysis_PhraseCount(const Velmora2Analysis *analysis);
/* Phrase `index`, or null for an index out of range. Valid until the
 * analysis is freed. */
VELMORA2_FRONTEND_API const Velmora2Phrase *Velmora2Analysis_Phrase(const Velmora2Analysis *analysis, size_t index);

/* Kinds of warnings: the text was read, but not all of it as written. */
#define VELMORA2_WARNING_DROPPED 1       /* a symbol or character with no reading was left out */
#define VELMORA2_WARNING_RESPELLED 2     /* kana the engine cannot say were replaced by the nearest */
#define VELMORA2_WARNING_DIGITS 3        /* a number too long to read as a quantity is read digit by digit */
#define VELMORA2_WARNING_CUT 4           /* a phrase or sentence too long for the engine was cut */

typedef struct Velmora2Warning {
  int kind;             /* VELMORA2_WARNING_* */
  size_t source_begin;  /* the byte range of the caller's text concerned */
  size_t source_end;
  const char *text;     /* that text (UTF-8) */
  const char *message;  /* one English line, for example "dropped \"★\" (no reading)" */
} Velmora2Warning;

VELMORA2_FRONTEND_API size_t Velmora2Analysis_WarningCount(const Velmora2Analysis *analysis);
VELMORA2_FRONTEND_API const Velmora2Warning *Velmora2Analysis_Warning(const Velmora2Analysis *analysis,
                                                                      size_t index);

#ifdef __cplusplus
}
#endif

#endif

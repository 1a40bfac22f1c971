/*
 * velmora2_speech.h: speaking with controls. One call renders a whole input
 * (the phonetic notation, ordinary Japanese text or an SSML document) into
 * 16-bit mono samples, with the speaking rate, the pitch, the volume and the
 * output sample rate as options, and keeps what a caller may want to show
 * beside the sound: the SSML marks with their sample offsets, the warnings
 * and a trace of what was spoken.
 *
 * Part of libvelmora2-frontend. It speaks through Velmora2_Synthe
 * (velmora2.h) and resamples with libsoxr. Nothing is printed and no state
 * is kept between calls; calls may run on several threads at once, also on
 * one shared converter.
 *
 *   Velmora2SpeechOptions options;
 *   Velmora2SpeechOptions_Init(&options);
 *   options.pitch = -4;            // four semitones lower
 *   options.sample_rate = 22050;
 *   Velmora2Speech *speech = NULL;
 *   Velmora2SpeechError error;
 *   int status = Velmora2Speech_Render(NULL, VELMORA2_INPUT_NOTATION, "か'さ。", strlen("か'さ。"),
 *                                      &options, &speech, &error);
 *   if (status == 0) {
 *     size_t size = 0;
 *     const unsigned char *wav = Velmora2Speech_Wav(speech, &size);
 *     fwrite(wav, 1, size, file);
 *   } else {
 *     fprintf(stderr, "status %d: %s\n", status, error.message);
 *   }
 *   Velmora2Speech_Free(speech);
 */
#ifndef VELMORA2_SPEECH_H
#define VELMORA2_SPEECH_H

#include <stddef.h>
#include <stdint.h>

#include "velmora2_frontend.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What the input of Velmora2Speech_Render is. */
#define VELMORA2_INPUT_NOTATION 0 /* the phonetic notation (UTF-8), as velmora2-say reads it */
#define VELMORA2_INPUT_TEXT 1     /* ordinary Japanese text (UTF-8), read by the front end */
#define VELMORA2_INPUT_SSML 2     /* an SSML document (UTF-8) */

/* Status codes of the speech calls, in the front end's range. The engine's
 * statuses (100..1999, velmora2.h) and the front end's other ones travel up
 * unchanged. */
/* The SSML document is not well-formed XML; line and column are given. */
#define VELMORA2_FRONTEND_SSML_SYNTAX 3008
/* An unknown SSML element, or a bad value of a known attribute. */
#define VELMORA2_FRONTEND_SSML_ELEMENT 3009
/* An option out of its range (rate, pitch, volume, sample rate). */
#define VELMORA2_FRONTEND_BAD_CONTROL 3010

/* The controls. Velmora2SpeechOptions_Init sets the defaults, with which the
 * samples of a notation line are exactly those of Velmora2_Synthe at speed
 * 100 with the same voice. */
typedef struct Velmora2SpeechOptions {
  /* Speaking rate in percent of normal: 50..600, default 100. 50..300 is
   * the engine's own speed. Above 300 the engine speaks at 300 and every
   * pause (the silence after each breath group, the last one's included,
   * and between lines) is shortened by the same factor, 300 / rate: at 600
   * the pauses take half the time they take at 300. SSML breaks keep the
   * length they are given. */
  int rate;
  /* Pitch in semitones, -24..+24, default 0. The voice is spoken from a
   * copy whose prosody fields (base pitch, scaled base pitch, pitch per
   * contour step, the phrases' start levels, the question rise) are moved
   * so that every pitch target is multiplied by 2^(pitch / 12), as far as
   * the fields hold it; the durations stay the voice's. */
  double pitch;
  /* Volume in percent, 0..400, default 100: a gain on the samples. Samples
   * beyond 16 bits are limited and counted (Velmora2Speech_ClippedSamples). */
  int volume;
  /* Output sample rate: 8000 (the engine's own, default), 16000, 22050,
   * 44100 or 48000. Other rates are made from the 8000 Hz samples with
   * libsoxr at its high quality. */
  int sample_rate;
  /* A voice image (only read), or null for the built-in voice. */
  const unsigned char *voice;
  /* The bytes readable at `voice`; the pitch control needs them to copy the
   * image. 0 with a voice means the image's own total size is taken. */
  size_t voice_size;
} Velmora2SpeechOptions;

/* Sets the defaults: rate 100, pitch 0, volume 100, sample rate 8000, the
 * built-in voice. */
VELMORA2_FRONTEND_API void Velmora2SpeechOptions_Init(Velmora2SpeechOptions *options);

/* What went wrong, when Velmora2Speech_Render fails. */
typedef struct Velmora2SpeechError {
  int status;        /* the status returned */
  size_t line;       /* SSML: 1-based line of the fault, 0 when none */
  size_t column;     /* SSML: 1-based column, 0 when none */
  size_t position;   /* for a status of the text: the 0-based character (not
                        byte) of the input where reading failed, (size_t)-1
                        when none is known */
  char message[256]; /* one English line, zero-terminated */
} Velmora2SpeechError;

typedef struct Velmora2Speech Velmora2Speech;

/* Renders the whole input of `length` bytes (it need not be zero-terminated).
 *
 * NOTATION: one or more lines of notation, each spoken by one engine call,
 * with the pause of a sentence end between lines. TEXT: read by `frontend`
 * into notation lines first. SSML: read into pieces of text, notation,
 * breaks and marks.
 *
 * On success *speech receives the result, released with Velmora2Speech_Free.
 * Nothing is returned half: on failure *speech stays null and `error` (when
 * not null) says why. `frontend` may be null for notation input (and for SSML
 * that needs no text analysis); text without a converter is
 * VELMORA2_FRONTEND_INVALID_ARGUMENT. */
VELMORA2_FRONTEND_API int Velmora2Speech_Render(Velmora2Frontend *frontend, int input_kind, const char *input,
                                                size_t length, const Velmora2SpeechOptions *options,
                                                Velmora2Speech **speech, Velmora2SpeechError *error);

/* Releases a result; a null pointer is ignored. */
VELMORA2_FRONTEND_API void Velmora2Speech_Free(Velmora2Speech *speech);

/* The samples at the output rate; *count receives their number. */
VELMORA2_FRONTEND_API const int16_t *Velmora2Speech_Samples(const Velmora2Speech *s, size_t *count);
/* The output sample rate. */
VELMORA2_FRONTEND_API int Velmora2Speech_SampleRate(const Velmora2Speech *s);
/* How many samples the volume (or the resampler) drove past 16 bits and
 * were limited to -32768 or 32767. */
VELMORA2_FRONTEND_API size_t Velmora2Speech_ClippedSamples(const Velmora2Speech *s);
/* A RIFF/WAVE image of the samples (linear PCM, mono, 16 bit, the sample
 * rate); valid until the result is freed. */
VELMORA2_FRONTEND_API const unsigned char *Velmora2Speech_Wav(const Velmora2Speech *s, size_t *size);

/* SSML marks in document order: name and sample offset (at the output
 * rate). A name is valid until the result is freed; an index out of range
 * gives null and 0. */
VELMORA2_FRONTEND_API size_t Velmora2Speech_MarkCount(const Velmora2Speech *s);
VELMORA2_FRONTEND_API const char *Velmora2Speech_MarkName(const Velmora2Speech *s, size_t index);
VELMORA2_FRONTEND_API size_t Velmora2Speech_MarkOffset(const Velmora2Speech *s, size_t index);

/* Warnings (the front end's, ignored SSML attributes, limited values), one
 * English line each; null for an index out of range. */
VELMORA2_FRONTEND_API size_t Velmora2Speech_WarningCount(const Velmora2Speech *s);
VELMORA2_FRONTEND_API const char *Velmora2Speech_Warning(const Velmora2Speech *s, size_t index);

/* The trace: one line per engine call, UTF-8, each ending in "\n":
 *
 *   NOTATION<TAB>BEGIN-END<TAB>UNIT@START+LENGTH UNIT@START+LENGTH ...
 *
 * NOTATION is the notation actually spoken with every number tag replaced
 * by its kana (as Velmora2Frontend_ExpandTags gives it); BEGIN-END the range
 * of the call's samples in the output; then the call's units in playing
 * order, UNIT being the unit's index in the voice's unit table, or "pause"
 * for the silence after a breath group. Every offset and length is in
 * samples at the output rate, counted from the start of the output. */
VELMORA2_FRONTEND_API const char *Velmora2Speech_Trace(const Velmora2Speech *s);

/* A notation line (UTF-8, `length` bytes) with every number tag replaced by
 * the kana the engine speaks for it, read by the engine's own tag reader.
 * Writes at most `capacity` bytes including the terminating zero to `out`
 * (nothing when `out` is null or `capacity` is 0); *needed receives the
 * length the whole result needs, with the zero. A line the engine's reader
 * refuses returns its status (velmora2.h); a character outside the
 * notation's Shift-JIS set is VELMORA2_UNKNOWN_CHARACTER. */
VELMORA2_FRONTEND_API int Velmora2Frontend_ExpandTags(const char *notation, size_t length, char *out,
                                                      size_t capacity, size_t *needed);

#ifdef __cplusplus
}
#endif

#endif

/*
 * Velmora2: Japanese speech synthesis from a phonetic kana string.
 *
 * The library turns one phonetic string (Shift-JIS kana with accent and
 * phrase marks and optional number tags) into a complete WAV image in memory:
 * RIFF/WAVE, linear PCM, one channel, 8000 samples per second, 16 bits per
 * sample. It keeps no state between calls, reads no files and may be called
 * from several threads at once, also with one shared voice image.
 *
 * Example:
 *
 *     // "ka, accent mark, sa, full stop" in Shift-JIS
 *     int size = 0;
 *     unsigned char *wav = Velmora2_Synthe("\x83\x4a'\x83\x54\x81\x42",
 *                                          100, &size, NULL);
 *     if (wav != NULL) {
 *         fwrite(wav, 1, (size_t)size, file);
 *         Velmora2_FreeWave(wav);
 *     } else {
 *         fprintf(stderr, "synthesis failed with status %d\n", size);
 *     }
 */
#ifndef VELMORA2_H
#define VELMORA2_H

/*
 * VELMORA2_EXPORT marks the two functions that the library exports. On
 * Windows the module definition file of the DLL lists them, so the macro is
 * empty there; elsewhere it gives them default visibility while the library
 * is built.
 */
#if defined(VELMORA2_BUILDING_LIBRARY) && !defined(_WIN32) && (defined(__GNUC__) || defined(__clang__))
#define VELMORA2_EXPORT __attribute__((visibility("default")))
#else
#define VELMORA2_EXPORT
#endif

/*
 * VELMORA2_CALL is the calling convention of the two functions. In the
 * 32-bit Windows DLL it is __stdcall (the callee pops its arguments), the
 * convention that every Windows host language can call; the DLL exports the
 * functions under their plain names, without the "_" and "@n" decoration.
 * On every other platform, 64-bit Windows included, it expands to nothing
 * and the functions use the platform's one C convention. The declarations
 * below carry it, so that a C or C++ host compiled with this header calls
 * the functions correctly whatever its compiler's default convention; a
 * host that loads the DLL at run time declares its function pointer types
 * with it too, for example:
 *
 *     typedef unsigned char *(VELMORA2_CALL *SyntheFunction)(
 *         const char *, int, int *, const unsigned char *);
 */
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define VELMORA2_CALL __stdcall
#else
#define VELMORA2_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Status codes. On failure Velmora2_Synthe returns NULL and writes one of
 * these codes (never a combination) to *size. A call with several faults
 * reports the first one met, in this order: an empty or null text; memory;
 * the voice image (before any byte of the text is read); the text; and then
 * the breath groups in the order they are spoken.
 */
enum {
    /* Success. */
    VELMORA2_OK = 0,
    /* A number tag cannot be read: a digit group of 82 or more digits, or a
     * counter word whose sound change yields a syllable that does not exist. */
    VELMORA2_BAD_NUMBER = 100,
    /* Out of memory: the private copy of the text or the growing sample
     * buffer could not be allocated, or the image would be larger than
     * 268435456 bytes (256 MiB; see Velmora2_Synthe). */
    VELMORA2_OUT_OF_MEMORY = 101,
    /* A piece of the text is not a known kana, mark or "_" form (also the
     * counter word of a NUMK number with a decimal point). */
    VELMORA2_UNKNOWN_CHARACTER = 105,
    /* A malformed tag: unknown tag name, an attribute without a value, VAL
     * missing, a counter word that is not kana, or a MODE that is not three
     * letters in the allowed ranges. */
    VELMORA2_BAD_TAG = 106,
    /* A "<" has no ">" anywhere after it. */
    VELMORA2_UNCLOSED_TAG = 107,
    /* A character that is not a decimal digit stands among VAL digits. */
    VELMORA2_NOT_A_DIGIT = 108,
    /* The text is empty (or the text pointer is null). */
    VELMORA2_EMPTY_TEXT = 111,
    /* The text is too long: more than 2047 symbols, or one accent phrase of
     * 256 morae or more. */
    VELMORA2_TEXT_TOO_LONG = 200,
    /* One breath group needs more than 1024 units (more than 511 morae
     * between two pause marks). */
    VELMORA2_GROUP_TOO_LONG = 201,
    /* No room to join two accent phrases linked by "+". */
    VELMORA2_NO_ROOM_TO_JOIN = 202,
    /* Out of memory: the 32 KiB work area of the call could not be
     * allocated. */
    VELMORA2_NO_WORK_AREA = 203,
    /* The voice image fails its integrity test (the maker mark is missing
     * from its header text, or its 16-bit words do not sum to 0), or a unit
     * refers to breakpoint rows, selector bytes, spectral sets or bursts that
     * its tables do not hold. */
    VELMORA2_VOICE_DAMAGED = 1000,
    /* The voice image does not begin with a valid header chunk. */
    VELMORA2_VOICE_BAD_HEADER = 1001,
    /* The second chunk of the voice image is not a valid prosody chunk. */
    VELMORA2_VOICE_BAD_PROSODY = 1002,
    /* The third chunk of the voice image is not a unit dictionary chunk. */
    VELMORA2_VOICE_BAD_DICTIONARY = 1003,
    /* The fourth chunk of the voice image is not a valid spectral chunk. */
    VELMORA2_VOICE_BAD_SPECTRA = 1004,
    /* The fifth chunk of the voice image is not a valid pulse chunk. */
    VELMORA2_VOICE_BAD_PULSE = 1005,
    /* The sixth chunk of the voice image is not a valid noise chunk. */
    VELMORA2_VOICE_BAD_NOISE = 1006,
    /* The seventh chunk of the voice image is not a valid burst chunk. */
    VELMORA2_VOICE_BAD_BURSTS = 1007,
    /* The tables of the unit dictionary do not fill their chunk exactly. */
    VELMORA2_VOICE_BAD_TABLES = 1008
};

/*
 * Synthesizes one phonetic string.
 *
 * text   zero-terminated Shift-JIS phonetic string; never written.
 * speed  speaking speed in percent of normal; its low 16 bits are read as an
 *        unsigned number and limited to 50..300.
 * size   receives the byte size of the image (44 + 2 x samples) on success,
 *        or the status code on failure. When size is NULL nothing is
 *        synthesized and NULL is returned.
 * voice  a voice image, or NULL for the built-in voice; only read.
 *
 * Returns the WAV image, which the caller releases with Velmora2_FreeWave,
 * or NULL on failure.
 *
 * An image is at most 268435456 bytes (256 MiB, 134217706 samples, about
 * 4.7 hours of speech); a call that would produce more fails with
 * VELMORA2_OUT_OF_MEMORY. The built-in voice never comes near it (its
 * longest text makes about 31 MB); a caller's voice of units of up to
 * 65535 samples can reach it. While the image grows the call holds at most
 * about 2.5 times its size.
 */
VELMORA2_EXPORT unsigned char *VELMORA2_CALL Velmora2_Synthe(const char *text, int speed, int *size,
                                                             const unsigned char *voice);

/* Releases an image returned by Velmora2_Synthe; NULL is ignored. */
VELMORA2_EXPORT void VELMORA2_CALL Velmora2_FreeWave(unsigned char *wav);

#ifdef __cplusplus
}
#endif

#endif /* VELMORA2_H */

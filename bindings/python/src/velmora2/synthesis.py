"""Phonetic text to WAV images, one at a time or many on threads."""

import operator
import os
import threading
import warnings

from velmora2 import _engine
from velmora2 import failing_character
from velmora2.status import Status, Velmora2Error
from velmora2.voice import Voice

# The library reads Shift-JIS; code page 932 is the variant that maps the
# full-width marks the way Japanese hosts type them.
ENCODING = "cp932"

# The library reads the low 16 bits of the speed as an unsigned number;
# anything outside them is refused rather than wrapped. Within them it
# speaks at 50 to 300 and limits other speeds to that range.
_SPEED_MAX = 0xFFFF
SLOWEST_SPEED = 50
FASTEST_SPEED = 300


class SpeedWarning(UserWarning):
    """A speed outside 50 to 300, which the library limits: the note that
    velmora2-say prints for it."""


def encode(text):
    """The Shift-JIS bytes of `text` (a str); bytes pass unchanged.

    A character with no Shift-JIS form raises UnicodeEncodeError whose
    ``start`` is its 0-based position in `text`. A zero character (U+0000,
    or a zero byte) raises Velmora2Error with status 105 (not a known kana
    or mark) and its position: the library would end the text there and
    leave the rest unspoken.
    """
    if isinstance(text, str):
        zero = text.find("\0")
        if zero >= 0:
            raise Velmora2Error(Status.UNKNOWN_CHARACTER, zero)
        try:
            return text.encode(ENCODING)
        except UnicodeEncodeError as error:
            character = text[error.start]
            raise UnicodeEncodeError(
                ENCODING, text, error.start, error.start + 1,
                "character %d (%r, U+%04X) has no Shift-JIS form"
                % (error.start, character, ord(character))) from None
    if isinstance(text, (bytes, bytearray, memoryview)):
        data = bytes(text)
        zero = data.find(b"\0")
        if zero >= 0:
            raise Velmora2Error(Status.UNKNOWN_CHARACTER, zero)
        return data
    raise TypeError("the text is a str or Shift-JIS bytes, not %s" % type(text).__name__)


def _speed(speed):
    speed = operator.index(speed)
    if not 0 <= speed <= _SPEED_MAX:
        raise ValueError("the speed %d is outside 0..%d" % (speed, _SPEED_MAX))
    if speed < SLOWEST_SPEED:
        warnings.warn("speed %d is below %d: the library limits it and speaks at %d"
                      % (speed, SLOWEST_SPEED, SLOWEST_SPEED), SpeedWarning, stacklevel=3)
    elif speed > FASTEST_SPEED:
        warnings.warn("speed %d is above %d: the library limits it and speaks at %d"
                      % (speed, FASTEST_SPEED, FASTEST_SPEED), SpeedWarning, stacklevel=3)
    return speed


def _synthe(text, speed, buffer):
    """The image of `text` (a str or bytes); a failure in the text raises
    Velmora2Error with the position where reading failed."""
    data = encode(text)
    try:
        return _engine.synthe(data, speed, buffer)
    except Velmora2Error as error:
        where = failing_character.position(text, data, speed, buffer, error.code)
        if where is None:
            raise
        raise Velmora2Error(error.code, where) from None


def _voice(voice):
    if voice is None or isinstance(voice, Voice):
        return voice
    if isinstance(voice, (str, os.PathLike)):
        return Voice.load(voice)
    raise TypeError("voice is a Voice, a path or a name, not %s" % type(voice).__name__)


def _buffer(voice):
    return None if voice is None else voice._buffer


# The controls' defaults, with which the engine's own image is returned.
DEFAULT_PITCH = 0
DEFAULT_VOLUME = 100
DEFAULT_SAMPLE_RATE = 8000


def has_controls(pitch, volume, sample_rate):
    """Whether any control differs from its default: then the speech calls
    of the front end's library render the sound."""
    return (pitch, volume, sample_rate) != (DEFAULT_PITCH, DEFAULT_VOLUME, DEFAULT_SAMPLE_RATE)


def engine_speed(speed):
    """A speed as the engine speaks it (50 to 300), for the renderer, which
    would take 301 to 600 as faster speech and refuse less than 50: with
    controls, synthesize() and speak() keep the engine's limits."""
    return min(max(speed, SLOWEST_SPEED), FASTEST_SPEED)


def _rendered(text, data, speed, voice, pitch, volume, sample_rate):
    """The image of `text` through the renderer, a failure's position
    counted as _synthe counts it."""
    from velmora2 import speech  # the renderer imports this module
    if not data:
        # The renderer would give an empty image; the engine refuses it.
        raise Velmora2Error(Status.EMPTY_TEXT)
    source = text if isinstance(text, str) else data.decode(ENCODING)
    try:
        return speech.render_with(None, source, "notation", engine_speed(speed), pitch, volume, sample_rate,
                                  voice).wav
    except Velmora2Error as error:
        if error.position is None or isinstance(text, str):
            raise
        error.position = len(source[:error.position].encode(ENCODING))
        raise


def synthesize(text, speed=100, voice=None, pitch=DEFAULT_PITCH, volume=DEFAULT_VOLUME,
               sample_rate=DEFAULT_SAMPLE_RATE):
    """The WAV image (bytes: RIFF/WAVE, 16-bit mono, 8000 Hz unless asked
    otherwise) of one phonetic string.

    text   the phonetic string: a str (encoded to Shift-JIS) or bytes
           already in Shift-JIS.
    speed  speaking speed in percent of normal, 0 to 65535; the library
           speaks at 50 to 300 and limits other values to that range, with
           a SpeedWarning (the note velmora2-say prints).
    voice  None or Voice.builtin() for the built-in voice, a Voice, or a
           path or name for Voice.load() (loaded anew on every call: keep a
           Voice for repeated calls).
    pitch  semitones up or down, -24 to +24;
    volume percent, 0 to 400 (louder samples are limited to 16 bits);
    sample_rate  8000, 16000, 22050, 44100 or 48000. Any of the three
           other than its default renders through the front end's library
           (velmora2.render), which checks their ranges (FrontendError
           BAD_CONTROL, 3010); with the defaults the engine's image is
           returned as it is.

    Raises Velmora2Error with the library's status when synthesis fails
    (with .position, from 0, for a fault in the text), UnicodeEncodeError
    for a character with no Shift-JIS form.
    """
    speed = _speed(speed)
    voice = _voice(voice)
    if has_controls(pitch, volume, sample_rate):
        return _rendered(text, encode(text), speed, voice, pitch, volume, sample_rate)
    return _synthe(text, speed, _buffer(voice))


def synthesize_many(texts, speed=100, voice=None, workers=None, return_exceptions=False):
    """The WAV images of several phonetic strings, in their order, made on
    `workers` threads (default: the number of processors).

    The library runs without the GIL and keeps no state between calls, so
    the images are the same bytes as those of synthesize() one by one,
    whatever the number of threads. A text that fails raises its error (the
    first failing text in order) unless `return_exceptions` is true: then
    its error (Velmora2Error, UnicodeEncodeError, ValueError) stands in the
    list in its place and the others are still made.
    """
    speed = _speed(speed)
    buffer = _buffer(_voice(voice))
    if workers is None:
        workers = os.cpu_count() or 1
    workers = operator.index(workers)
    if workers < 1:
        raise ValueError("workers must be at least 1, not %d" % workers)

    def one(text):
        try:
            return _synthe(text, speed, buffer)
        except (Velmora2Error, ValueError) as error:
            if return_exceptions:
                return error
            raise

    texts = list(texts)
    if workers == 1 or len(texts) <= 1:
        return [one(text) for text in texts]

    # Each thread takes the next text in order until none is left, so
    # nothing is queued per text. After a failure no text is taken any
    # more; every text before it has been taken, so the failure raised is
    # the first in order.
    results = [None] * len(texts)
    failures = {}
    indices = iter(range(len(texts)))
    lock = threading.Lock()

    def work():
        while True:
            with lock:
                index = None if failures else next(indices, None)
            if index is None:
                return
            try:
                results[index] = one(texts[index])
            except BaseException as error:  # raised again in the caller's thread
                with lock:
                    failures[index] = error

    threads = [threading.Thread(target=work, name="velmora2-%d" % i)
               for i in range(min(workers, len(texts)))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if failures:
        raise failures[min(failures)]
    return results

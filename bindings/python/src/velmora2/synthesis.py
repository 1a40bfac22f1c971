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


def synthesize(text, speed=100, voice=None):
    """The WAV image (bytes: RIFF/WAVE, 8000 Hz, 16-bit mono) of one
    phonetic string.

    text   the phonetic string: a str (encoded to Shift-JIS) or bytes
           already in Shift-JIS.
    speed  speaking speed in percent of normal, 0 to 65535; the library
           speaks at 50 to 300 and limits other values to that range, with
           a SpeedWarning (the note velmora2-say prints).
    voice  None or Voice.builtin() for the built-in voice, a Voice, or a
           path or name for Voice.load() (loaded anew on every call: keep a
           Voice for repeated calls).

    Raises Velmora2Error with the library's status when synthesis fails
    (with .position, from 0, for a fault in the text), UnicodeEncodeError
    for a character with no Shift-JIS form.
    """
    return _synthe(text, _speed(speed), _buffer(_voice(voice)))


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

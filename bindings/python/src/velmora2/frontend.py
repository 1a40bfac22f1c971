"""Ordinary Japanese text to the phonetic notation, and to speech, through
the front end's library libvelmora2-frontend (include/velmora2_frontend.h).

A converter is opened once on a MeCab dictionary and may be used from
several threads at once. The notation comes as lines: each line is what one
call of the engine accepts, and a long text gives several.
"""

import collections
import ctypes
import os
import struct
import threading

from velmora2 import _engine
from velmora2 import _library
from velmora2.status import Status, Velmora2Error
from velmora2.synthesis import _buffer, _speed, _voice, engine_speed, has_controls
from velmora2.synthesis import DEFAULT_PITCH, DEFAULT_SAMPLE_RATE, DEFAULT_VOLUME

SOVERSION = "0"
LIBRARY_VARIABLE = "VELMORA2_FRONTEND_LIBRARY"

# The front end's status codes (include/velmora2_frontend.h); their words
# come from the library itself (Velmora2Frontend_StatusText).
NO_DICTIONARY = 3001
BAD_UTF8 = 3002
OUT_OF_MEMORY = 3003
INVALID_ARGUMENT = 3004
USER_DICTIONARY_UNREADABLE = 3005
USER_DICTIONARY_SYNTAX = 3006
ANALYSIS_FAILED = 3007
# Of the speech calls (include/velmora2_speech.h).
SSML_SYNTAX = 3008
SSML_ELEMENT = 3009
BAD_CONTROL = 3010

# Kinds of warning: the text was read, but not all of it as written.
DROPPED = 1
RESPELLED = 2
DIGITS = 3
CUT = 4

TextWarning = collections.namedtuple("TextWarning", "kind start end text message")
TextWarning.__doc__ = """A part of the text that was not read as written: its kind
(DROPPED, RESPELLED, DIGITS, CUT), its range [start, end) in the text (in
characters of a str, in bytes of bytes), that text and a message."""

Analysis = collections.namedtuple("Analysis", "lines warnings")
Analysis.__doc__ = """The notation of a text: its lines (str, each one call of
synthesize()) and its warnings."""


class _Warning(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int), ("source_begin", ctypes.c_size_t),
                ("source_end", ctypes.c_size_t), ("text", ctypes.c_char_p),
                ("message", ctypes.c_char_p)]


def _declare(handle):
    pointer = ctypes.c_void_p
    size = ctypes.c_size_t
    functions = {
        "Velmora2Frontend_StatusText": (ctypes.c_char_p, [ctypes.c_int]),
        "Velmora2Frontend_Open": (ctypes.c_int, [ctypes.c_char_p, ctypes.POINTER(pointer)]),
        "Velmora2Frontend_Close": (None, [pointer]),
        "Velmora2Frontend_LoadUserDictionary": (ctypes.c_int, [pointer, ctypes.c_char_p, ctypes.POINTER(size)]),
        "Velmora2Frontend_AddUserWords": (ctypes.c_int, [pointer, ctypes.c_char_p, size, ctypes.POINTER(size)]),
        "Velmora2Frontend_Analyze": (ctypes.c_int, [pointer, ctypes.c_char_p, size, ctypes.POINTER(pointer),
                                                   ctypes.POINTER(size)]),
        "Velmora2Analysis_Free": (None, [pointer]),
        "Velmora2Analysis_LineCount": (size, [pointer]),
        "Velmora2Analysis_Line": (ctypes.c_char_p, [pointer, size]),
        "Velmora2Analysis_LineShiftJis": (ctypes.c_char_p, [pointer, size]),
        "Velmora2Analysis_WarningCount": (size, [pointer]),
        "Velmora2Analysis_Warning": (ctypes.POINTER(_Warning), [pointer, size]),
    }
    for name, (result, arguments) in functions.items():
        function = getattr(handle, name)
        function.restype = result
        function.argtypes = arguments


def _beside_the_engine():
    """Where the front end lies when VELMORA2_LIBRARY names the engine: its
    folder (an installation's lib folder holds both) and that folder's
    frontend/ (a build tree's layout)."""
    chosen = os.environ.get(_engine.LIBRARY_VARIABLE)
    if not chosen or not os.path.isabs(chosen):
        return []
    folder = os.path.dirname(chosen)
    return [folder, os.path.join(folder, "frontend")]


_FRONTEND_LIBRARY = _library.LazyLibrary("velmora2-frontend", SOVERSION, LIBRARY_VARIABLE, _declare,
                                         _beside_the_engine)


def _library_handle():
    return _FRONTEND_LIBRARY.get()


class FrontendError(Velmora2Error):
    """A call of the front end failed: ``code`` is its status (3001 to
    3010), ``message`` the front end's words for it, or the line the
    library wrote about this failure. ``offset`` is the byte offset of the
    first bad byte for BAD_UTF8 and the 1-based line for
    USER_DICTIONARY_SYNTAX, else None. ``position`` is, for BAD_UTF8, the
    0-based position of that byte in the bytes passed, or where the
    library placed the fault; else None. ``line`` and ``column`` place a
    fault of an SSML document (from 1)."""

    def __init__(self, code, offset=None, position=None, line=None, column=None, message=None):
        Exception.__init__(self, code, offset)
        self.code = code
        if message is None:
            message = _library_handle().Velmora2Frontend_StatusText(code).decode("utf-8")
        self.message = message
        self.offset = offset
        self.position = offset if code == BAD_UTF8 and position is None else position
        self.line = line
        self.column = column

    def __str__(self):
        where = self._where()
        if self.offset is not None:
            where = " (line %d)" % self.offset if self.code == USER_DICTIONARY_SYNTAX else \
                " (at byte %d)" % self.offset
            return "status %d: %s%s" % (self.code, self.message, where)
        return "status %d%s: %s" % (self.code, where, self.message)

    def __reduce__(self):
        return (type(self), (self.code, self.offset, self.position, self.line, self.column, self.message))


def _utf8(text):
    """The UTF-8 bytes of `text`. A zero character raises Velmora2Error
    with status 105 and its position, as synthesize() does: the engine
    would end its text there."""
    if isinstance(text, str):
        zero = text.find("\0")
        data = text.encode("utf-8")
    elif isinstance(text, (bytes, bytearray, memoryview)):
        data = bytes(text)
        zero = data.find(b"\0")
    else:
        raise TypeError("the text is a str or UTF-8 bytes, not %s" % type(text).__name__)
    if zero >= 0:
        raise Velmora2Error(Status.UNKNOWN_CHARACTER, zero)
    return data


def _path(path, what):
    """The bytes of a file or folder path for the C library; a zero byte,
    which would cut the path short there, raises ValueError."""
    data = os.fsencode(path)
    if b"\0" in data:
        raise ValueError("the %s path holds a zero byte" % what)
    return data


def _characters(data, text):
    """Turns a byte offset in `data`, the UTF-8 form of `text`, into a
    position in `text`: a character index for a str, the same for bytes."""
    if isinstance(text, str):
        return lambda offset: len(data[:offset].decode("utf-8", "replace"))
    return lambda offset: offset


class Frontend:
    """A converter from ordinary Japanese text to the notation.

    ``dictionary`` is a MeCab dictionary folder; None takes the front end's
    default (the installed one, else the build tree's). A Frontend may be
    used from several threads at once; close() releases it (also when it is
    garbage collected).
    """

    def __init__(self, dictionary=None):
        self._handle = None
        # Calls in progress: close() waits for them before it releases the
        # converter, and no call starts once close() has begun.
        self._calls = 0
        self._idle = threading.Condition()
        library = _library_handle()
        converter = ctypes.c_void_p()
        folder = None if dictionary is None else _path(dictionary, "dictionary")
        status = library.Velmora2Frontend_Open(folder, ctypes.byref(converter))
        if status != 0:
            raise FrontendError(status)
        self._library = library
        self._handle = converter

    def close(self):
        """Releases the converter. New calls raise ValueError at once; calls
        running on other threads are let finish first."""
        idle = getattr(self, "_idle", None)
        if idle is None:
            return
        with idle:
            handle, self._handle = self._handle, None
            while self._calls > 0:
                idle.wait()
        if handle is not None:
            self._library.Velmora2Frontend_Close(handle)

    def __del__(self):
        self.close()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def _call(self, function, *arguments):
        """function(converter, *arguments) while the converter stays open."""
        with self._idle:
            if self._handle is None:
                raise ValueError("the front end is closed")
            handle = self._handle
            self._calls += 1
        try:
            return function(handle, *arguments)
        finally:
            with self._idle:
                self._calls -= 1
                if self._calls == 0:
                    self._idle.notify_all()

    def add_user_words(self, tsv):
        """Adds user words: lines "surface<TAB>reading" (the reading in the
        notation's kana, with "'" after the accented mora or none)."""
        data = _utf8(tsv)
        line = ctypes.c_size_t(0)
        status = self._call(self._library.Velmora2Frontend_AddUserWords, data, len(data), ctypes.byref(line))
        if status != 0:
            raise FrontendError(status, line.value if status == USER_DICTIONARY_SYNTAX else None)

    def load_user_dictionary(self, path):
        """Adds the user words of the file at `path` (see add_user_words)."""
        line = ctypes.c_size_t(0)
        status = self._call(self._library.Velmora2Frontend_LoadUserDictionary,
                            _path(path, "user dictionary"), ctypes.byref(line))
        if status != 0:
            raise FrontendError(status, line.value if status == USER_DICTIONARY_SYNTAX else None)

    def _analyze(self, text, read):
        """Runs the analysis of `text` and returns read(analysis pointer)."""
        data = _utf8(text)
        library = self._library

        def run(handle):
            analysis = ctypes.c_void_p()
            offset = ctypes.c_size_t(0)
            status = library.Velmora2Frontend_Analyze(handle, data, len(data), ctypes.byref(analysis),
                                                      ctypes.byref(offset))
            if status != 0:
                raise FrontendError(status, offset.value if status == BAD_UTF8 else None)
            try:
                return read(analysis, data)
            finally:
                library.Velmora2Analysis_Free(analysis)

        return self._call(run)

    def analyze(self, text):
        """The notation lines and the warnings of `text` (a str, or UTF-8
        bytes)."""
        library = self._library

        def read(analysis, data):
            lines = [library.Velmora2Analysis_Line(analysis, i).decode("utf-8")
                     for i in range(library.Velmora2Analysis_LineCount(analysis))]
            position = _characters(data, text)
            warnings = []
            for i in range(library.Velmora2Analysis_WarningCount(analysis)):
                found = library.Velmora2Analysis_Warning(analysis, i).contents
                warnings.append(TextWarning(found.kind, position(found.source_begin), position(found.source_end),
                                        found.text.decode("utf-8"), found.message.decode("utf-8")))
            return Analysis(lines, warnings)

        return self._analyze(text, read)

    def to_phonetic(self, text):
        """The notation of `text` as a list of lines, each one call of
        synthesize(); a text with nothing to say gives no line."""
        return self.analyze(text).lines

    def speak(self, text, speed=100, voice=None, pitch=DEFAULT_PITCH, volume=DEFAULT_VOLUME,
              sample_rate=DEFAULT_SAMPLE_RATE):
        """The WAV image of `text`: its notation lines spoken one after the
        other and joined into one image with a sentence pause between them
        (one line gives the engine's image as it is). A text with nothing
        to say (no line: "", or only symbols) raises Velmora2Error with
        status 111 (the text is empty), as synthesize("") does. pitch,
        volume and sample_rate are synthesize()'s."""
        speed = _speed(speed)
        voice = _voice(voice)
        if has_controls(pitch, volume, sample_rate):
            from velmora2 import speech  # the renderer imports this module
            from velmora2.wav import samples
            wav = speech.render_with(self, text, "text", engine_speed(speed), pitch, volume, sample_rate, voice).wav
            if not samples(wav)[0]:
                raise Velmora2Error(Status.EMPTY_TEXT)
            return wav
        buffer = _buffer(voice)
        library = self._library

        def read(analysis, _):
            return [library.Velmora2Analysis_LineShiftJis(analysis, i)
                    for i in range(library.Velmora2Analysis_LineCount(analysis))]

        lines = self._analyze(text, read)
        if not lines:
            raise Velmora2Error(Status.EMPTY_TEXT)
        return _joined([_engine.synthe(line, speed, buffer) for line in lines], speed)


# Between the images of two lines: the pause that ends a sentence (4000
# samples at normal speed) less the 256 silent samples that close every
# image, at the speed the engine speaks at (50 to 300). velmora2-say -t
# joins its lines the same way.
_SENTENCE_PAUSE = 4000 - 256
_SLOWEST, _FASTEST = 50, 300
_HEADER = 44


def _joined(images, speed):
    """One WAV image of the engine's `images` (each a 44-byte header and
    its samples) one after the other, a sentence pause between them."""
    pause = bytes(2 * (_SENTENCE_PAUSE * 100 // min(max(speed, _SLOWEST), _FASTEST)))
    joined = bytearray(images[0])
    for image in images[1:]:
        joined += pause
        joined += memoryview(image)[_HEADER:]
    data = len(joined) - _HEADER
    struct.pack_into("<I", joined, 4, data + 36)
    struct.pack_into("<I", joined, 40, data)
    return bytes(joined)


_DEFAULT = None
_DEFAULT_LOCK = threading.Lock()


def default_frontend():
    """The Frontend on the default dictionary, opened on first use."""
    global _DEFAULT
    if _DEFAULT is None:
        with _DEFAULT_LOCK:
            if _DEFAULT is None:
                _DEFAULT = Frontend()
    return _DEFAULT


def to_phonetic(text):
    """The notation of ordinary Japanese text, as a list of lines (each one
    call of synthesize()), with the default Frontend."""
    return default_frontend().to_phonetic(text)


def speak(text, speed=100, voice=None, pitch=DEFAULT_PITCH, volume=DEFAULT_VOLUME,
          sample_rate=DEFAULT_SAMPLE_RATE):
    """The WAV image of ordinary Japanese text, with the default Frontend."""
    return default_frontend().speak(text, speed, voice, pitch, volume, sample_rate)

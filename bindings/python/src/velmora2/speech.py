"""Speaking with controls through the front end's library
(include/velmora2_speech.h): the pitch, the volume, the output sample rate
and speeds up to 600, for the notation, ordinary text or an SSML document,
with the marks, warnings and trace of what was spoken.

One call renders the whole input; nothing is returned half.
"""

import collections
import ctypes
import operator

from velmora2 import frontend as _frontend
from velmora2.status import Velmora2Error
from velmora2.synthesis import _buffer, _voice

# What the input is.
KINDS = {"notation": 0, "text": 1, "ssml": 2}

# Where the library gives no place.
_NO_POSITION = ctypes.c_size_t(-1).value

Mark = collections.namedtuple("Mark", "name offset")
Mark.__doc__ = """An SSML mark: its name and where it falls, in samples at
the output rate from the start of the sound."""

Speech = collections.namedtuple("Speech", "wav sample_rate marks warnings trace clipped_samples")
Speech.__doc__ = """What render() gives: the WAV image (bytes), its sample
rate, the SSML marks (Mark) in document order, the warnings (str), the
trace (str: for each engine call the notation spoken, number tags as kana,
and where its samples lie) and how many samples the volume drove past 16
bits (limited, not wrapped)."""


class _Options(ctypes.Structure):
    _fields_ = [("rate", ctypes.c_int), ("pitch", ctypes.c_double), ("volume", ctypes.c_int),
                ("sample_rate", ctypes.c_int), ("voice", ctypes.c_char_p), ("voice_size", ctypes.c_size_t)]


class _Error(ctypes.Structure):
    _fields_ = [("status", ctypes.c_int), ("line", ctypes.c_size_t), ("column", ctypes.c_size_t),
                ("position", ctypes.c_size_t), ("message", ctypes.c_char * 256)]


_DECLARED = []


def _library():
    """The front end's library with the speech calls' prototypes set."""
    handle = _frontend._library_handle()
    if not _DECLARED:
        pointer = ctypes.c_void_p
        size = ctypes.c_size_t
        functions = {
            "Velmora2SpeechOptions_Init": (None, [ctypes.POINTER(_Options)]),
            "Velmora2Speech_Render": (ctypes.c_int, [pointer, ctypes.c_int, ctypes.c_char_p, size,
                                                     ctypes.POINTER(_Options), ctypes.POINTER(pointer),
                                                     ctypes.POINTER(_Error)]),
            "Velmora2Speech_Free": (None, [pointer]),
            "Velmora2Speech_SampleRate": (ctypes.c_int, [pointer]),
            "Velmora2Speech_ClippedSamples": (size, [pointer]),
            "Velmora2Speech_Wav": (ctypes.POINTER(ctypes.c_char), [pointer, ctypes.POINTER(size)]),
            "Velmora2Speech_MarkCount": (size, [pointer]),
            "Velmora2Speech_MarkName": (ctypes.c_char_p, [pointer, size]),
            "Velmora2Speech_MarkOffset": (size, [pointer, size]),
            "Velmora2Speech_WarningCount": (size, [pointer]),
            "Velmora2Speech_Warning": (ctypes.c_char_p, [pointer, size]),
            "Velmora2Speech_Trace": (ctypes.c_char_p, [pointer]),
            "Velmora2Frontend_ExpandTags": (ctypes.c_int, [ctypes.c_char_p, size, ctypes.c_char_p, size,
                                                           ctypes.POINTER(size)]),
        }
        for name, (result, arguments) in functions.items():
            function = getattr(handle, name)
            function.restype = result
            function.argtypes = arguments
        _DECLARED.append(True)
    return handle


def _failure(error, source, kind):
    """The exception for a failed render: FrontendError for the front end's
    statuses (3000 and up), else Velmora2Error; the position counts the
    characters of a str, the bytes of bytes; a line and column are given
    for a document only."""
    position = None if error.position == _NO_POSITION else error.position
    if position is not None and not isinstance(source, str):
        position = len(bytes(source).decode("utf-8", "replace")[:position].encode("utf-8"))
    placed = kind == "ssml" and error.line > 0
    details = dict(position=position, line=error.line if placed else None, column=error.column if placed else None,
                   message=error.message.decode("utf-8", "replace") or None)
    if error.status >= _frontend.NO_DICTIONARY:
        return _frontend.FrontendError(error.status, **details)
    return Velmora2Error(error.status, **details)


def _render(converter, source, kind, speed, pitch, volume, sample_rate, voice):
    if kind not in KINDS:
        raise ValueError("kind is one of %s, not %r" % (", ".join(sorted(KINDS)), kind))
    data = _frontend._utf8(source)
    library = _library()
    options = _Options()
    library.Velmora2SpeechOptions_Init(ctypes.byref(options))
    options.rate = operator.index(speed)
    options.pitch = float(pitch)
    options.volume = operator.index(volume)
    options.sample_rate = operator.index(sample_rate)
    buffer = _buffer(_voice(voice))
    if buffer is not None:
        options.voice = buffer
        options.voice_size = len(buffer)
    result = ctypes.c_void_p()
    error = _Error()
    status = library.Velmora2Speech_Render(converter, KINDS[kind], data, len(data), ctypes.byref(options),
                                           ctypes.byref(result), ctypes.byref(error))
    if status != 0:
        raise _failure(error, source, kind)
    try:
        size = ctypes.c_size_t(0)
        wav = library.Velmora2Speech_Wav(result, ctypes.byref(size))
        marks = [Mark(library.Velmora2Speech_MarkName(result, i).decode("utf-8"),
                      library.Velmora2Speech_MarkOffset(result, i))
                 for i in range(library.Velmora2Speech_MarkCount(result))]
        warnings = [library.Velmora2Speech_Warning(result, i).decode("utf-8")
                    for i in range(library.Velmora2Speech_WarningCount(result))]
        return Speech(ctypes.string_at(wav, size.value), library.Velmora2Speech_SampleRate(result), marks,
                      warnings, library.Velmora2Speech_Trace(result).decode("utf-8"),
                      library.Velmora2Speech_ClippedSamples(result))
    finally:
        library.Velmora2Speech_Free(result)


def render_with(frontend, source, kind="notation", speed=100, pitch=0.0, volume=100, sample_rate=8000,
                voice=None):
    """render() with the given Frontend reading the text (None: no
    converter, which notation and SSML without text do not need)."""
    if frontend is None:
        return _render(None, source, kind, speed, pitch, volume, sample_rate, voice)
    return frontend._call(lambda handle: _render(handle, source, kind, speed, pitch, volume, sample_rate, voice))


def render(source, kind="notation", speed=100, pitch=0.0, volume=100, sample_rate=8000, voice=None):
    """The whole of `source` (a str, or UTF-8 bytes) spoken with controls,
    as a Speech (the WAV image with its marks, warnings and trace).

    kind         "notation" (the phonetic notation, one or more lines),
                 "text" (ordinary Japanese, through the default Frontend)
                 or "ssml" (a document; its text through the default
                 Frontend).
    speed        percent of normal, 50 to 600: above 300 the engine speaks
                 at 300 and the pauses are shortened.
    pitch        semitones, -24 to +24.
    volume       percent, 0 to 400: a gain on the samples.
    sample_rate  8000, 16000, 22050, 44100 or 48000.
    voice        as synthesize() takes it.

    The library checks the ranges: a value outside them raises
    FrontendError with status BAD_CONTROL (3010). A malformed SSML
    document raises FrontendError SSML_SYNTAX (3008), an unknown element or
    a bad attribute value SSML_ELEMENT (3009), both with .line and .column
    (from 1). A fault of the notation raises Velmora2Error with the engine's
    status and .position (from 0).
    """
    converter = None if kind == "notation" else _frontend.default_frontend()
    return render_with(converter, source, kind, speed, pitch, volume, sample_rate, voice)


def speak_ssml(document, speed=100, pitch=0.0, volume=100, sample_rate=8000, voice=None):
    """The WAV image of an SSML document (render(document, "ssml", ...).wav);
    render() gives its marks too."""
    return render(document, "ssml", speed, pitch, volume, sample_rate, voice).wav


def expand_tags(notation):
    """The notation line with every number tag replaced by the kana the
    engine speaks for it. A line the engine refuses raises Velmora2Error
    with its status."""
    data = _frontend._utf8(notation)
    library = _library()
    needed = ctypes.c_size_t(0)
    status = library.Velmora2Frontend_ExpandTags(data, len(data), None, 0, ctypes.byref(needed))
    if status == 0:
        out = ctypes.create_string_buffer(max(needed.value, 1))
        status = library.Velmora2Frontend_ExpandTags(data, len(data), out, len(out), ctypes.byref(needed))
    if status != 0:
        raise Velmora2Error(status)
    return out.value.decode("utf-8")

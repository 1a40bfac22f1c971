"""The two functions of libvelmora2 (include/velmora2.h) through ctypes.

ctypes releases the GIL for the time of a call into a CDLL, so calls on
several threads run in parallel; the library keeps no state between calls.
"""

import ctypes

from velmora2 import _library
from velmora2.status import Velmora2Error

# The library's soname version (its major version).
SOVERSION = "0"
LIBRARY_VARIABLE = "VELMORA2_LIBRARY"


def _declare(handle):
    handle.Velmora2_Synthe.restype = ctypes.c_void_p
    handle.Velmora2_Synthe.argtypes = [
        ctypes.c_char_p,                # text: zero-terminated Shift-JIS, only read
        ctypes.c_int,                   # speed in percent of normal
        ctypes.POINTER(ctypes.c_int),   # size out, or the status on failure
        ctypes.c_char_p,                # voice image or NULL, only read
    ]
    handle.Velmora2_FreeWave.restype = None
    handle.Velmora2_FreeWave.argtypes = [ctypes.c_void_p]


_ENGINE = _library.LazyLibrary("velmora2", SOVERSION, LIBRARY_VARIABLE, _declare)


def engine():
    """The loaded library (loaded on first use)."""
    return _ENGINE.get()


def status_of(text, speed, voice_image):
    """The library's status for `text` (0 when it is spoken); the image is
    released at once."""
    handle = engine()
    size = ctypes.c_int(0)
    wav = handle.Velmora2_Synthe(text, speed, ctypes.byref(size), voice_image)
    if not wav:
        return size.value
    handle.Velmora2_FreeWave(wav)
    return 0


def synthe(text, speed, voice_image):
    """One call of Velmora2_Synthe: `text` is bytes without a zero byte,
    `voice_image` bytes or None. Returns the WAV image as bytes or raises
    Velmora2Error with the library's status."""
    handle = engine()
    size = ctypes.c_int(0)
    wav = handle.Velmora2_Synthe(text, speed, ctypes.byref(size), voice_image)
    if not wav:
        raise Velmora2Error(size.value)
    try:
        return ctypes.string_at(wav, size.value)
    finally:
        handle.Velmora2_FreeWave(wav)

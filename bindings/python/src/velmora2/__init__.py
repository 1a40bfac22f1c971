"""Velmora2: Japanese speech synthesis from a phonetic kana string.

    >>> import velmora2
    >>> wav = velmora2.synthesize("か'さ。")          # WAV bytes, 8000 Hz 16-bit mono
    >>> values, rate = velmora2.samples(wav)        # array('h'), 8000
    >>> large = velmora2.Voice.load("large")
    >>> images = velmora2.synthesize_many(["は'い。", "い'いえ。"], voice=large, workers=4)

The package calls the shared library libvelmora2 through ctypes; see
velmora2._library for where it looks for it (VELMORA2_LIBRARY names it).
"""

from velmora2._library import LibraryNotFoundError
from velmora2._version import __version__
from velmora2.status import Status, Velmora2Error, message
from velmora2.synthesis import encode, synthesize, synthesize_many
from velmora2.voice import Voice, available as available_voices
from velmora2.wav import samples

__all__ = [
    "LibraryNotFoundError",
    "Status",
    "Velmora2Error",
    "Voice",
    "__version__",
    "available_voices",
    "encode",
    "message",
    "samples",
    "synthesize",
    "synthesize_many",
]

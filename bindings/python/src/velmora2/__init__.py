"""Velmora2: Japanese speech synthesis from a phonetic kana string.

    >>> import velmora2
    >>> wav = velmora2.synthesize("か'さ。")          # WAV bytes, 8000 Hz 16-bit mono
    >>> values, rate = velmora2.samples(wav)        # array('h'), 8000
    >>> large = velmora2.Voice.load("large")
    >>> images = velmora2.synthesize_many(["は'い。", "い'いえ。"], voice=large, workers=4)
    >>> velmora2.to_phonetic("今日はいい天気です。")  # ordinary text, through the front end
    >>> wav = velmora2.speak("今日はいい天気です。", pitch=-2, sample_rate=22050)
    >>> spoken = velmora2.render('<speak>はい<mark name="m"/></speak>', "ssml")  # with marks and trace

The package calls the shared libraries libvelmora2 and libvelmora2-frontend
through ctypes; see velmora2._library for where it looks for them
(VELMORA2_LIBRARY and VELMORA2_FRONTEND_LIBRARY name them).
"""

from velmora2._library import LibraryNotFoundError
from velmora2.frontend import Frontend, FrontendError, speak, to_phonetic
from velmora2._version import __version__
from velmora2.speech import Mark, Speech, expand_tags, render, speak_ssml
from velmora2.status import Status, Velmora2Error, message
from velmora2.synthesis import SpeedWarning, encode, synthesize, synthesize_many
from velmora2.voice import Voice, available as available_voices
from velmora2.wav import samples

__all__ = [
    "Frontend",
    "FrontendError",
    "LibraryNotFoundError",
    "Mark",
    "Speech",
    "SpeedWarning",
    "Status",
    "Velmora2Error",
    "Voice",
    "__version__",
    "available_voices",
    "encode",
    "expand_tags",
    "message",
    "render",
    "samples",
    "synthesize",
    "speak",
    "speak_ssml",
    "synthesize_many",
    "to_phonetic",
]

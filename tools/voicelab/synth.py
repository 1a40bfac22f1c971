"""Our library, loaded from the build tree with ctypes."""

import ctypes
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LIBRARY = os.path.join(ROOT, "build", "libvelmora2.so")


class Library:
    def __init__(self, path=LIBRARY):
        self.lib = ctypes.CDLL(path)
        self.lib.Velmora2_Synthe.restype = ctypes.c_void_p
        self.lib.Velmora2_Synthe.argtypes = [
            ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
            ctypes.c_char_p]
        self.lib.Velmora2_FreeWave.argtypes = [ctypes.c_void_p]

    def say(self, phonetic, voice=None, speed=100):
        """The WAV image for a phonetic string (UTF-8 text, sent as
        Shift-JIS); voice is an image's bytes or None for the built-in
        voice."""
        size = ctypes.c_int(0)
        p = self.lib.Velmora2_Synthe(phonetic.encode("cp932"), speed,
                                     ctypes.byref(size), voice)
        if not p:
            raise RuntimeError("synthesis failed with status %d: %s"
                               % (size.value, phonetic))
        data = ctypes.string_at(p, size.value)
        self.lib.Velmora2_FreeWave(p)
        return data

"""The engine, called through ctypes: whether it accepts a notation line,
and the WAV image it makes of one (to check that two lines read alike)."""

import ctypes
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(
    os.path.abspath(__file__)), "..", ".."))
DEFAULT_LIBRARY = os.path.join(ROOT, "build", "libvelmora2.so")


class Engine:
    def __init__(self, path=DEFAULT_LIBRARY):
        self.lib = ctypes.CDLL(path)
        self.lib.Velmora2_Synthe.restype = ctypes.c_void_p
        self.lib.Velmora2_Synthe.argtypes = [
            ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
            ctypes.c_char_p]
        self.lib.Velmora2_FreeWave.argtypes = [ctypes.c_void_p]

    def synthesize(self, line):
        """(status, WAV bytes or None) for a notation line in UTF-8; a line
        that Shift-JIS cannot hold is status None."""
        try:
            text = line.encode("cp932")
        except UnicodeEncodeError:
            return None, None
        if not text:
            return 111, None
        size = ctypes.c_int(0)
        wav = self.lib.Velmora2_Synthe(text, 100, ctypes.byref(size), None)
        if not wav:
            return size.value, None
        try:
            return 0, ctypes.string_at(wav, size.value)
        finally:
            self.lib.Velmora2_FreeWave(wav)

    def accepts(self, line):
        return self.synthesize(line)[0] == 0

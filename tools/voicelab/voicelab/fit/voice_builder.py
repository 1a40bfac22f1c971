"""The voice as the fits build it from template values: what the values do
not change is built once, and each set of values gives a text form and a
packed image (velmora2-voice pack)."""

import os
import shutil
import subprocess
import tempfile

from voicelab import paths
from voicelab.build import recipes
from voicelab.voice import generator as voicegen
from voicelab.voice import units

TOOL = os.environ.get("VOICE_TOOL", os.path.join(
    paths.ROOT, "build", "tools", "velmora2-voice", "velmora2-voice"))


class VoiceBuilder:
    """Holds what the template values do not change (sets, pulse, noise,
    bursts, prosody, transition keys) and builds images from values."""

    def __init__(self, voice, cache, base_values=None, register=None):
        """base_values: the template values (names of units.DESIGNED) that
        the base voice's units are built with, the designed ones when None
        (the large voice's sets are planned on them); register: the large
        voice's (build.large.REGISTER when None)."""
        self.voice = voice
        t = units.timing(base_values)
        if voice == "default":
            from voicelab.build import default as build_voice
            self.base = build_voice.base_voice(t, cache)
        else:
            from voicelab.build import large as large_voice
            self.base = large_voice.base_voice(
                t, cache,
                large_voice.REGISTER if register is None else register)
        self.header = recipes.load(voice).header

    def text_form(self, values):
        """The voice with its units built from the template values
        values (names of units.DESIGNED; the others keep theirs)."""
        t = units.timing(values)
        if self.voice == "default":
            from voicelab.build import default as build_voice
            return build_voice.with_units(self.base, t)
        from voicelab.build import large as large_voice
        return large_voice.with_units(self.base, t)

    def image(self, values):
        """The packed image, or None when the values break a rule of the
        voice (a size, an order of rows, a duration limit)."""
        try:
            v = self.text_form(values)
        except AssertionError:
            return None
        with tempfile.TemporaryDirectory() as tmp:
            voicegen.write(v, tmp)
            shutil.copy(self.header, os.path.join(tmp, "header.json"))
            out = os.path.join(tmp, "voice")
            r = subprocess.run([TOOL, "pack", tmp, out],
                               stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
            if r.returncode != 0:
                return None
            with open(out, "rb") as f:
                return f.read()


def image_of(v, header):
    """The packed image of a text form (velmora2-voice pack)."""
    with tempfile.TemporaryDirectory() as tmp:
        voicegen.write(v, tmp)
        shutil.copy(header, os.path.join(tmp, "header.json"))
        out = os.path.join(tmp, "voice")
        subprocess.run([TOOL, "pack", tmp, out], check=True,
                       stdout=subprocess.DEVNULL)
        with open(out, "rb") as f:
            return f.read()

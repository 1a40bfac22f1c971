"""Our library from the build tree, called through the Python package
(bindings/python)."""

import os
import subprocess

from voicelab import paths
ROOT = paths.ROOT
# The library of the Release build in build/, or the one VELMORA2_LIBRARY
# names.
LIBRARY = os.environ.get("VELMORA2_LIBRARY",
                         os.path.join(ROOT, "build", "libvelmora2.so"))
# The provisional voice, the first hand-made one, is the built-in voice of
# this commit.
PROVISIONAL_COMMIT = "efff333"
velmora2 = paths.load_module(
    "velmora2", os.path.join(ROOT, "bindings", "python", "src", "velmora2"))


class Library:
    def __init__(self, path=LIBRARY):
        # The package loads, on first use, the file this variable names.
        os.environ[velmora2._engine.LIBRARY_VARIABLE] = path
        self._voice = None

    def _voice_of(self, image):
        """The Voice of an image's bytes, made again only when the image
        differs from the last one."""
        if image is None:
            return None
        if self._voice is None or self._voice.image != image:
            self._voice = velmora2.Voice(image)
        return self._voice

    def say(self, phonetic, voice=None, speed=100):
        """The WAV image for a phonetic string (UTF-8 text, sent as
        Shift-JIS); voice is an image's bytes or None for the built-in
        voice."""
        try:
            return velmora2.synthesize(phonetic, speed, self._voice_of(voice))
        except velmora2.Velmora2Error as error:
            raise RuntimeError("synthesis failed with %s: %s" % (error, phonetic)) from None


def voice_images(options):
    """The voices of the lab's NAME=IMAGE options as (name, image bytes),
    in their order; an IMAGE of "builtin" is the library's own voice
    (None)."""
    voices = []
    for option in options:
        name, path = option.split("=", 1)
        if path == "builtin":
            voices.append((name, None))
        else:
            with open(path, "rb") as f:
                voices.append((name, f.read()))
    return voices


def provisional_image():
    """The provisional voice's image, read with git."""
    return subprocess.run(
        ["git", "-C", ROOT, "show", PROVISIONAL_COMMIT + ":voices/default.voice"],
        check=True, stdout=subprocess.PIPE).stdout

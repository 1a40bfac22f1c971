"""Voice images: the built-in voice, voice files and voices by name.

The library takes a voice image by its first byte only and trusts the
lengths written inside it, so an image is handed over in a buffer padded
with zeros to the farthest byte the loader can reach: a short or lying file
cannot make it read past the buffer. Whether the image itself is valid is
the library's question; a Voice asks it once, when it is made.
"""

import os
import stat
import struct

from velmora2 import _engine
from velmora2 import _library

# The voice image's layout as far as it bounds the loader's reads: seven
# chunks, each with a head of a signed 16-bit size and a 16-bit tag, of at
# most 32767 bytes; the header chunk first, with the image's total size at
# offset 60 (0 or 1 when the image does not record it).
CHUNK_COUNT = 7
MAX_CHUNK_SIZE = 32767
CHUNK_HEAD_SIZE = 4
HEADER_TAG = 0xAA54
TOTAL_SIZE_OFFSET = 60

# No byte past this many is ever read by the loader; no image it accepts is
# larger.
LOADER_REACH = CHUNK_COUNT * MAX_CHUNK_SIZE

VOICE_EXTENSION = ".voice"
VOICES_VARIABLE = "VELMORA2_VOICES"
BUILT_IN_NAME = "default"

# A text of one space: the library loads the voice before it reads a byte
# of the text, and reading stops at the space, so the call checks the voice
# and makes an empty image.
_PROBE_TEXT = b" "


def declared_size(image):
    """The length of the image that `image` declares: the header's total
    size when it is 2 or more, else the end of the seventh chunk as the
    chunk heads chain them. 0 when it does not start with a header chunk
    head or a chunk head holds a size the loader refuses anyway (the
    loader's status then says what is wrong). LOADER_REACH + 1 when the
    bytes end inside the chain of chunk heads."""
    if len(image) < CHUNK_HEAD_SIZE:
        return 0
    if struct.unpack_from("<H", image, 2)[0] != HEADER_TAG:
        return 0
    if len(image) >= TOTAL_SIZE_OFFSET + 2:
        total = struct.unpack_from("<H", image, TOTAL_SIZE_OFFSET)[0]
        if total >= 2:
            return total
    offset = 0
    for _ in range(CHUNK_COUNT):
        if offset + CHUNK_HEAD_SIZE > len(image):
            return LOADER_REACH + 1
        size = struct.unpack_from("<h", image, offset)[0]
        if size < CHUNK_HEAD_SIZE:
            return 0
        offset += size
    return offset


def _size_fault(image, what):
    """Why `image` cannot be handed to the loader, or None; `what` names
    where the bytes came from ("the file", "the image")."""
    if len(image) > LOADER_REACH:
        return "%s is larger than any voice image can be (at most %d bytes)" % (what, LOADER_REACH)
    declared = declared_size(image)
    if declared > len(image):
        of = " of %d" % declared if declared <= LOADER_REACH else ""
        return "%s is shorter than the image it declares (%d bytes%s)" % (what, len(image), of)
    return None


def _build_tree_voices(library):
    """The voices/ folder of the source tree when `library` lies in the top
    folder of a CMake build of Velmora2 (its CMakeCache.txt names the
    source), else None."""
    cache = os.path.join(os.path.dirname(os.path.abspath(library)), "CMakeCache.txt")
    try:
        with open(cache, encoding="utf-8", errors="replace") as file:
            for line in file:
                if line.startswith("Velmora2_SOURCE_DIR:"):
                    return os.path.join(line.split("=", 1)[1].strip(), "voices")
    except OSError:
        pass
    return None


def voice_folders():
    """The folders that voices by name are looked up in, in order: the
    folder in VELMORA2_VOICES when it is set, then share/velmora2/voices in
    the package's install prefix, in the prefix the library was found in,
    in /usr/local and in /usr; for a library in a build tree, the voices of
    its source tree. Only folders that exist are listed."""
    candidates = []
    chosen = os.environ.get(VOICES_VARIABLE)
    if chosen:
        candidates.append(chosen)
    prefixes = _library.install_prefixes()
    # The prefix the engine was found in, when it is an installation.
    library = _engine.engine()._name
    loaded = _library.prefix_of(library)
    prefixes += ([loaded] if loaded else []) + ["/usr/local", "/usr"]
    candidates += [os.path.join(prefix, "share", "velmora2", "voices") for prefix in prefixes]
    built = _build_tree_voices(library) if os.path.isabs(library) else None
    if built:
        candidates.append(built)
    folders = []
    for folder in candidates:
        if os.path.isdir(folder) and folder not in folders:
            folders.append(folder)
    return folders


def _is_plain_name(name):
    return bool(name) and all(c.isascii() and (c.isalnum() or c in "-_") for c in name)


def _is_path(argument):
    separators = {"/", os.sep} | ({os.altsep} if os.altsep else set())
    return any(s in argument for s in separators) or argument.endswith(VOICE_EXTENSION)


def _find_named(name):
    folders = voice_folders()
    for folder in folders:
        path = os.path.join(folder, name + VOICE_EXTENSION)
        if os.path.isfile(path):
            return path
    if not folders:
        raise FileNotFoundError(
            'no voice named "%s": no voice folder was found (set %s to the folder of the voices, or '
            'install them in share/velmora2/voices beside the library)' % (name, VOICES_VARIABLE))
    raise FileNotFoundError('no voice named "%s" (looked in %s)' % (name, ", ".join(folders)))


def _read_file(path):
    # Looked at before it is opened: opening a FIFO would block.
    info = os.stat(path)
    if not stat.S_ISREG(info.st_mode):
        raise ValueError("cannot read %s: not a regular file (a voice image is read from a plain file)"
                         % path)
    with open(path, "rb") as file:
        # One byte more than any image, so that a larger file is noticed
        # however it changed since stat().
        return file.read(LOADER_REACH + 1)


def available():
    """The names that Voice.load() takes: "default", the built-in voice,
    first, then the voices found in voice_folders(), sorted (a name in an
    earlier folder hides the same name in later ones), as velmora2-say
    --list-voices lists them."""
    names = set()
    for folder in voice_folders():
        for entry in os.listdir(folder):
            name = entry[:-len(VOICE_EXTENSION)]
            if entry.endswith(VOICE_EXTENSION) and _is_plain_name(name) and name != BUILT_IN_NAME:
                names.add(name)
    return [BUILT_IN_NAME] + sorted(names)


class Voice:
    """A voice for synthesize(): the built-in voice or a voice image.

    ``Voice(image)`` takes the bytes of an image; ``Voice.load()`` reads a
    file or finds a voice by name. Either way the library checks the image
    at once and a bad one raises Velmora2Error with its status (1000 to
    1008). A Voice is immutable and may be shared by any number of threads.
    """

    __slots__ = ("_image", "_buffer", "name", "path")

    def __init__(self, image, name=None, path=None):
        image = bytes(image)
        fault = _size_fault(image, "the image")
        if fault:
            raise ValueError(fault)
        self._image = image
        self._buffer = image + bytes(LOADER_REACH - len(image))
        self.name = name
        self.path = path
        _engine.synthe(_PROBE_TEXT, 100, self._buffer)

    @classmethod
    def builtin(cls):
        """The voice built into the library."""
        voice = cls.__new__(cls)
        voice._image = None
        voice._buffer = None
        voice.name = BUILT_IN_NAME
        voice.path = None
        return voice

    @classmethod
    def load(cls, path_or_name):
        """A voice from a file or by name.

        "default" is the built-in voice. A path (an os.PathLike, or a string
        that holds a path separator or ends in ".voice") is read as a voice
        image file. Any other string must be a plain name (letters, digits,
        "-" and "_") and means NAME.voice in the first of voice_folders()
        that holds it.
        """
        if isinstance(path_or_name, os.PathLike):
            path = os.fsdecode(path_or_name)
        elif isinstance(path_or_name, str):
            if path_or_name == BUILT_IN_NAME:
                return cls.builtin()
            if _is_path(path_or_name):
                path = path_or_name
            elif _is_plain_name(path_or_name):
                path = _find_named(path_or_name)
            else:
                raise ValueError('"%s" is neither a voice name (letters, digits, - and _) nor a path'
                                 % path_or_name)
        else:
            raise TypeError("a voice is loaded from a path or a name, not from %s"
                            % type(path_or_name).__name__)
        name = os.path.basename(path)
        if name.endswith(VOICE_EXTENSION):
            name = name[:-len(VOICE_EXTENSION)]
        data = _read_file(path)
        fault = _size_fault(data, "the file")
        if fault:
            raise ValueError("cannot use %s: %s" % (path, fault))
        return cls(data, name=name, path=path)

    @property
    def is_builtin(self):
        return self._buffer is None

    @property
    def image(self):
        """The image's bytes, or None for the built-in voice."""
        return self._image

    def __repr__(self):
        if self.is_builtin:
            return "Voice.builtin()"
        if self.path is not None:
            return "Voice.load(%r)" % self.path
        return "<Voice image of %d bytes>" % len(self._image)

    def __reduce__(self):
        # Pickled as its image (or as the built-in voice), so that it can be
        # sent to worker processes.
        if self.is_builtin:
            return (Voice.builtin, ())
        return (Voice, (self._image, self.name, self.path))

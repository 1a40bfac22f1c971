"""Finding and loading the shared libraries the package calls through ctypes.

A library is looked for, in this order:

1. the file that an environment variable names (``VELMORA2_LIBRARY`` for the
   engine); when it is set, nothing else is tried;
2. next to the package's own files (a copy placed in the package folder);
3. in the library folders of the install prefix: the prefix the package
   itself is installed in (``sys.prefix`` for a virtual environment or
   ``/usr/local`` for ``pip install`` outside one) and ``sys.prefix``, each
   with ``lib/<multiarch>`` (Debian's layout), ``lib64`` and ``lib``;
4. in the library folder that pkg-config names for it (``pkg-config
   --variable=libdir velmora2``, which PKG_CONFIG_PATH points at a private
   prefix), where pkg-config is installed;
5. through the system's dynamic loader by its soname (``LD_LIBRARY_PATH``,
   the loader's cache), which finds a library installed under ``/usr`` or
   under ``/usr/local`` after ``ldconfig``.

The front end's library is looked for first beside the engine where
``VELMORA2_LIBRARY`` names it: in the engine's folder, where an installation
puts both, and in its ``frontend`` subfolder, where a build tree has it.

Loading is done once, on first use, and is safe to race from several
threads.
"""

import ctypes
import os
import shutil
import subprocess
import sys
import sysconfig
import threading

_PACKAGE_FOLDER = os.path.dirname(os.path.abspath(__file__))


class LibraryNotFoundError(OSError):
    """The shared library could not be found or loaded; the message lists
    every place that was tried."""


def _file_names(stem, soversion):
    """The file names of library `stem` on this platform, the versioned one
    first."""
    if os.name == "nt":
        return ["%s.dll" % stem]
    if sys.platform == "darwin":
        return ["lib%s.%s.dylib" % (stem, soversion), "lib%s.dylib" % stem]
    return ["lib%s.so.%s" % (stem, soversion), "lib%s.so" % stem]


def _installed_prefix():
    """The prefix the package's files are installed under
    (PREFIX/lib/pythonX.Y/site-packages/velmora2 or
    PREFIX/lib/python3/dist-packages/velmora2), or None when the package is
    not laid out like that, for example when run from a source tree."""
    site_folder = os.path.dirname(_PACKAGE_FOLDER)
    if os.path.basename(site_folder) not in ("site-packages", "dist-packages"):
        return None
    python_folder = os.path.dirname(site_folder)
    lib_folder = os.path.dirname(python_folder)
    if not os.path.basename(python_folder).startswith("python"):
        return None
    return os.path.dirname(lib_folder)


def install_prefixes():
    """The install prefixes that libraries and voices are looked for in, in
    order, without repeats."""
    prefixes = []
    for prefix in (_installed_prefix(), sys.prefix):
        if prefix and prefix not in prefixes:
            prefixes.append(prefix)
    return prefixes


def prefix_of(path):
    """The install prefix of a library file at `path` (PREFIX/lib,
    PREFIX/lib64, PREFIX/lib/<multiarch>), or None when `path` is not
    laid out like that or is a bare soname."""
    if not os.path.isabs(path):
        return None
    folder = os.path.dirname(os.path.abspath(path))
    if os.path.basename(folder) in ("lib", "lib64"):
        return os.path.dirname(folder)
    parent = os.path.dirname(folder)
    if os.path.basename(parent) == "lib" and os.path.basename(folder) == sysconfig.get_config_var("MULTIARCH"):
        return os.path.dirname(parent)
    return None


def _library_folders(prefix):
    folders = []
    multiarch = sysconfig.get_config_var("MULTIARCH")
    if multiarch:
        folders.append(os.path.join(prefix, "lib", multiarch))
    folders += [os.path.join(prefix, "lib64"), os.path.join(prefix, "lib")]
    if os.name == "nt":
        folders.append(os.path.join(prefix, "bin"))
    return folders


def _pkg_config_folder(stem):
    """The libdir that pkg-config records for `stem`, or None."""
    program = shutil.which("pkg-config")
    if program is None:
        return None
    try:
        found = subprocess.run([program, "--variable=libdir", stem], capture_output=True,
                               text=True, timeout=10, check=False)
    except (OSError, subprocess.SubprocessError):
        return None
    folder = found.stdout.strip()
    return folder if found.returncode == 0 and folder else None


def _candidates(stem, soversion, first_folders):
    """Paths to try for library `stem`, in order, made as they are asked
    for (pkg-config runs only when the folders before it had nothing)."""
    names = _file_names(stem, soversion)
    folders = list(first_folders()) + [_PACKAGE_FOLDER]
    for prefix in install_prefixes():
        folders += _library_folders(prefix)
    for folder in folders:
        for name in names:
            yield os.path.join(folder, name)
    folder = _pkg_config_folder(stem)
    if folder:
        for name in names:
            yield os.path.join(folder, name)
    # Last, the bare soname: the dynamic loader searches its own paths.
    yield names[0]


def _open(path):
    # The 32-bit Windows DLL uses the __stdcall convention; everywhere else
    # the functions use the platform's C convention.
    if os.name == "nt" and ctypes.sizeof(ctypes.c_void_p) == 4:
        return ctypes.WinDLL(path)
    return ctypes.CDLL(path)


def load(stem, soversion, variable, first_folders=tuple):
    """Loads library `stem`: the file named by environment variable
    `variable` when it is set, else the first candidate that loads, the
    folders that first_folders() lists first. Raises LibraryNotFoundError,
    listing what was tried."""
    chosen = os.environ.get(variable)
    if chosen:
        try:
            return _open(chosen)
        except OSError as error:
            raise LibraryNotFoundError(
                "cannot load %s (named by %s): %s" % (chosen, variable, error)) from None
    tried = []
    for candidate in _candidates(stem, soversion, first_folders):
        if os.path.isabs(candidate) and not os.path.exists(candidate):
            tried.append(candidate)
            continue
        try:
            return _open(candidate)
        except OSError as error:
            tried.append("%s (%s)" % (candidate, error))
    raise LibraryNotFoundError(
        "cannot find the %s library; set %s to its path. Tried: %s"
        % (stem, variable, ", ".join(tried)))


class LazyLibrary:
    """A library loaded on first use, with its functions' prototypes set by
    `declare(handle)`; first_folders() lists folders looked in first."""

    def __init__(self, stem, soversion, variable, declare, first_folders=tuple):
        self._stem = stem
        self._soversion = soversion
        self._variable = variable
        self._declare = declare
        self._first_folders = first_folders
        self._handle = None
        self._lock = threading.Lock()

    def get(self):
        handle = self._handle
        if handle is None:
            with self._lock:
                if self._handle is None:
                    loaded = load(self._stem, self._soversion, self._variable, self._first_folders)
                    self._declare(loaded)
                    self._handle = loaded
                handle = self._handle
        return handle

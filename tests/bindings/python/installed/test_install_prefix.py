"""The package with the library as `cmake --install` lays it out: the
engine and the front end found in the package's own prefix or through
pkg-config, voices by name in the prefix the library was found in, with no
VELMORA2_* variable set.

CTest passes VELMORA2_BUILD_DIR (the build to install) and CMAKE_COMMAND.
"""
import os
import shutil
import subprocess
import sys

import pytest

import velmora2

PACKAGE = os.path.dirname(velmora2.__file__)
SENTENCE = "きょ'うわ/い'い/て'んきです。"
REPORT = """
import velmora2, velmora2._engine as engine
print(engine.engine()._name)
print(velmora2.Voice.load("large").path)
print(len(velmora2.synthesize(%r, voice="large")))
""" % SENTENCE
REPORT_FRONTEND = """
import velmora2, velmora2.frontend as frontend
print(frontend._library_handle()._name)
print(velmora2.speak("今日はいい天気です。") == velmora2.synthesize(velmora2.to_phonetic("今日はいい天気です。")[0]))
"""


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    prefix = tmp_path_factory.mktemp("prefix")
    subprocess.run([os.environ["CMAKE_COMMAND"], "--install", os.environ["VELMORA2_BUILD_DIR"],
                    "--prefix", str(prefix)], check=True, capture_output=True, timeout=300)
    return prefix


@pytest.fixture(scope="module")
def libdir(prefix):
    """The installed library's folder: lib, or lib/<multiarch> for a build
    configured for /usr."""
    (found,) = list(prefix.glob("lib*/libvelmora2.so.0")) + list(prefix.glob("lib/*/libvelmora2.so.0"))
    return found.parent


def run(script, site, **variables):
    env = {key: value for key, value in os.environ.items()
           if not key.startswith("VELMORA2_") and key not in ("LD_LIBRARY_PATH", "PKG_CONFIG_PATH")}
    env.update(PYTHONPATH=str(site), PYTHONDONTWRITEBYTECODE="1", **variables)
    result = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True, text=True,
                            timeout=120, cwd=str(site))
    assert result.returncode == 0, result.stderr
    return result.stdout.split("\n")


def copy_package(site):
    shutil.copytree(PACKAGE, os.path.join(str(site), "velmora2"),
                    ignore=shutil.ignore_patterns("__pycache__", "*.so*"))


def test_in_the_packages_prefix(prefix, libdir):
    site = prefix / "lib" / ("python%d.%d" % sys.version_info[:2]) / "site-packages"
    copy_package(site)
    library, voice, size = run(REPORT, site)[:3]
    assert library == str(libdir / "libvelmora2.so.0")
    assert voice == str(prefix / "share" / "velmora2" / "voices" / "large.voice")
    assert int(size) == len(velmora2.synthesize(SENTENCE, voice="large"))


def test_through_pkg_config(prefix, libdir, tmp_path):
    if shutil.which("pkg-config") is None:
        pytest.skip("pkg-config is not installed")
    site = tmp_path / "site"
    copy_package(site)
    library, voice, size = run(REPORT, site, PKG_CONFIG_PATH=str(libdir / "pkgconfig"))[:3]
    assert library == str(libdir / "libvelmora2.so.0")
    assert voice == str(prefix / "share" / "velmora2" / "voices" / "large.voice")


def test_the_installed_front_end(prefix, libdir):
    if not (libdir / "libvelmora2-frontend.so.0").exists():
        pytest.skip("the front end is not built")
    site = prefix / "lib" / "python3" / "dist-packages"
    copy_package(site)
    library, same = run(REPORT_FRONTEND, site)[:2]
    assert library == str(libdir / "libvelmora2-frontend.so.0")
    assert same == "True"


def test_only_the_engine_named(prefix, libdir, tmp_path):
    # VELMORA2_LIBRARY alone, with the package elsewhere: the voices and the
    # front end are found where the installation puts them beside it.
    site = tmp_path / "site"
    copy_package(site)
    engine = str(libdir / "libvelmora2.so.0")
    library, voice, size = run(REPORT, site, VELMORA2_LIBRARY=engine)[:3]
    assert library == engine
    assert voice == str(prefix / "share" / "velmora2" / "voices" / "large.voice")
    if (libdir / "libvelmora2-frontend.so.0").exists():
        library, same = run(REPORT_FRONTEND, site, VELMORA2_LIBRARY=engine)[:2]
        assert library == str(libdir / "libvelmora2-frontend.so.0")
        assert same == "True"

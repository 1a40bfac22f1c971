"""Where the package finds libvelmora2: each place tried in a fresh
interpreter, with a copy of the package laid out as it is installed."""
import os
import shutil
import subprocess
import sys

import pytest

import velmora2

LIBRARY = os.environ["VELMORA2_LIBRARY"]
PACKAGE = os.path.dirname(velmora2.__file__)
SONAME = "libvelmora2.so.0"
REPORT = ("import velmora2, velmora2._engine as e; w = velmora2.synthesize(\"か'さ。\"); "
          "print(e.engine()._name); print(len(w))")


def copy_package(site):
    shutil.copytree(PACKAGE, os.path.join(site, "velmora2"),
                    ignore=shutil.ignore_patterns("__pycache__", "*.so*"))


def run(site, **variables):
    env = {key: value for key, value in os.environ.items()
           if key not in ("VELMORA2_LIBRARY", "LD_LIBRARY_PATH", "PKG_CONFIG_PATH")}
    env.update(PYTHONPATH=str(site), PYTHONDONTWRITEBYTECODE="1", **variables)
    return subprocess.run([sys.executable, "-c", REPORT], env=env, capture_output=True, text=True,
                          timeout=60, cwd=str(site))


def loaded_from(result):
    assert result.returncode == 0, result.stderr
    path, size = result.stdout.split()
    assert int(size) == len(velmora2.synthesize("か'さ。"))
    return path


pytestmark = pytest.mark.skipif(not sys.platform.startswith("linux"), reason="Linux file names")


def test_the_variable_names_the_library(tmp_path):
    copy_package(tmp_path)
    assert loaded_from(run(tmp_path, VELMORA2_LIBRARY=LIBRARY)) == LIBRARY
    missing = str(tmp_path / "nothing.so")
    result = run(tmp_path, VELMORA2_LIBRARY=missing)
    assert result.returncode != 0
    assert "LibraryNotFoundError: cannot load %s (named by VELMORA2_LIBRARY)" % missing in result.stderr


def test_next_to_the_package(tmp_path):
    copy_package(tmp_path)
    beside = tmp_path / "velmora2" / SONAME
    shutil.copy(LIBRARY, beside)
    assert loaded_from(run(tmp_path)) == str(beside)


@pytest.mark.parametrize("site, libdir", [
    ("lib/python3.11/site-packages", "lib"),
    ("lib/python3/dist-packages", "lib64"),
])
def test_in_the_install_prefix(tmp_path, site, libdir):
    site = tmp_path / site
    copy_package(site)
    (tmp_path / libdir).mkdir(exist_ok=True)
    installed = tmp_path / libdir / SONAME
    shutil.copy(LIBRARY, installed)
    assert loaded_from(run(site)) == str(installed)


@pytest.mark.skipif(shutil.which("pkg-config") is None, reason="pkg-config is not installed")
def test_through_pkg_config(tmp_path):
    site = tmp_path / "site"
    copy_package(site)
    libdir = tmp_path / "somewhere"
    libdir.mkdir()
    shutil.copy(LIBRARY, libdir / SONAME)
    (tmp_path / "velmora2.pc").write_text(
        "libdir=%s\nName: velmora2\nDescription: test\nVersion: 0.1.0\nLibs: -L${libdir} -lvelmora2\n"
        % libdir)
    assert loaded_from(run(site, PKG_CONFIG_PATH=str(tmp_path))) == str(libdir / SONAME)


def test_nothing_found_lists_the_places_tried(tmp_path):
    copy_package(tmp_path)
    result = run(tmp_path)
    if result.returncode == 0:
        pytest.skip("a libvelmora2 is installed on this machine: " + result.stdout.split()[0])
    assert "cannot find the velmora2 library; set VELMORA2_LIBRARY" in result.stderr
    assert os.path.join(str(tmp_path), "velmora2", SONAME) in result.stderr

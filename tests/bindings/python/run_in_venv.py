"""Installs the Python package into a fresh virtual environment, offline and
without the system's site packages, and runs its pytest suite there.

    python3 run_in_venv.py --source SOURCE_DIR --work WORK_DIR [PYTEST_ARGS...]

The package is installed from a copy of bindings/python, so that the build
leaves nothing in the source tree, by the command the README gives:
``pip install --no-index --find-links /usr/share/python-wheels``, which takes
the build back end (setuptools, wheel) from the wheels Debian ships.

The environment has no pytest of its own, and no package index can be
reached; so pytest and what it needs (nothing else) are taken from this
interpreter's installation through a folder of links on PYTHONPATH. The
suite then imports velmora2 from the environment: this script checks that
first.
"""
import argparse
import importlib.metadata
import os
import re
import shutil
import subprocess
import sys

WHEELS = "/usr/share/python-wheels"


def run(command, **kwargs):
    print("+ " + " ".join(command), flush=True)
    return subprocess.run(command, check=True, **kwargs)


def distribution_closure(name):
    """The installed distributions that `name` needs, itself included, with
    the requirement markers evaluated for this interpreter."""
    from packaging.requirements import Requirement

    seen = {}
    pending = [name]
    while pending:
        wanted = pending.pop()
        key = re.sub(r"[-_.]+", "-", wanted).lower()
        if key in seen:
            continue
        distribution = importlib.metadata.distribution(wanted)
        seen[key] = distribution
        for line in distribution.requires or []:
            requirement = Requirement(line)
            if requirement.marker is None or requirement.marker.evaluate({"extra": ""}):
                pending.append(requirement.name)
    return list(seen.values())


def top_level_paths(distribution):
    """The top-level modules and packages of `distribution` as files or
    folders in its installation."""
    # Debian's egg-info folders list no files, only their top-level names.
    names = set((distribution.read_text("top_level.txt") or "").split())
    for file in distribution.files or []:
        parts = file.parts
        if not parts or parts[0] in ("..", "__pycache__") or parts[0].endswith((".dist-info", ".egg-info")):
            continue
        names.add(parts[0])
    found = []
    for name in sorted(names):
        path = distribution.locate_file(name)
        if os.path.isdir(path):
            found.append(str(path))
        elif os.path.exists(str(path) + ".py"):
            found.append(str(path) + ".py")
        elif name.endswith(".py") and os.path.exists(path):
            found.append(str(path))
    return found


def pytest_folder(folder):
    """A folder of links to pytest and its requirements only."""
    os.makedirs(folder)
    for distribution in distribution_closure("pytest"):
        for path in top_level_paths(distribution):
            os.symlink(path, os.path.join(folder, os.path.basename(path)))
    return folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, help="the source tree")
    parser.add_argument("--work", required=True, help="a folder for the environment (emptied first)")
    options, pytest_args = parser.parse_known_args()

    work = os.path.abspath(options.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    package = os.path.join(work, "package")
    shutil.copytree(os.path.join(options.source, "bindings", "python"), package,
                    ignore=shutil.ignore_patterns("build", "*.egg-info", "__pycache__"))

    venv = os.path.join(work, "venv")
    run([sys.executable, "-m", "venv", venv])
    python = os.path.join(venv, "bin", "python")
    # pip sees only what the command gives it: no configuration file, no
    # PIP_* variables (an extra find-links folder, say) of this machine.
    env = {key: value for key, value in os.environ.items()
           if not key.startswith("PIP_") and key != "PYTHONPATH"}
    env.update(PIP_CONFIG_FILE=os.devnull, PIP_DISABLE_PIP_VERSION_CHECK="1", PIP_NO_CACHE_DIR="1",
               PIP_NO_INPUT="1", PYTHONDONTWRITEBYTECODE="1")
    run([python, "-m", "pip", "install", "--no-index", "--find-links", WHEELS, package], env=env)

    # The environment must see its own velmora2 and none of the system's
    # site packages.
    where = run([python, "-c", "import sys, velmora2; print(velmora2.__file__); "
                 "print(any(p.endswith(('dist-packages', 'site-packages')) and not p.startswith(sys.prefix)"
                 " for p in sys.path))"],
                env=env, capture_output=True, text=True).stdout.split()
    if not where[0].startswith(venv + os.sep) or where[1] != "False":
        sys.exit("velmora2 is not imported from the environment alone: %s" % where)

    env["PYTHONPATH"] = pytest_folder(os.path.join(work, "pytest-path"))
    tests = os.path.dirname(os.path.abspath(__file__))
    command = [python, "-m", "pytest", "-q", "-p", "no:cacheprovider",
               "--basetemp", os.path.join(work, "tmp"), "--rootdir", tests] + pytest_args
    if not any(arg.endswith(".py") or os.path.isdir(arg) for arg in pytest_args):
        command.append(tests)
    sys.exit(subprocess.run(command, env=env, cwd=work).returncode)


if __name__ == "__main__":
    main()

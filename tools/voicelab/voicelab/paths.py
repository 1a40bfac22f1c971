"""Where the voice lab's files are: the repository, the lab's folder with
its corpora and recipes, and the build folder its stages write to."""

import os

LAB = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.normpath(os.path.join(LAB, "..", ".."))
CORPUS = os.path.join(LAB, "corpus")
# The voices' recipes and the fitted files they name.
RECIPES = os.path.join(LAB, "recipes")
# The training sentences the built-in voice's transition keys are counted on.
TRAIN_CORPUS = os.path.join(CORPUS, "train.txt")
# Everything the stages write is out of the tree, under build/voicelab/:
# the reference speech (ref), the built voices (voices), the fits' saved
# state that they resume from (state) and their per-round logs (runs;
# those of past runs are on the branch voicelab-runs).
BUILD = os.path.join(ROOT, "build", "voicelab")
VOICES = os.path.join(BUILD, "voices")
STATE = os.path.join(BUILD, "state")
RUNS = os.path.join(BUILD, "runs")


def run_log(name):
    """The path of the log file NAME in RUNS, the folder made if need be."""
    os.makedirs(RUNS, exist_ok=True)
    return os.path.join(RUNS, name)


def state(name):
    """The path of the fit's state file NAME in STATE, the folder made if
    need be."""
    os.makedirs(STATE, exist_ok=True)
    return os.path.join(STATE, name)


def load_module(name, path):
    """The module (or package, for a folder) at path, imported as name:
    the lab uses the Python package (bindings/python) and the front end's
    evaluation (tools/frontend-eval) from the tree, without putting their
    folders on sys.path."""
    import importlib.util
    import sys
    if name in sys.modules:
        return sys.modules[name]
    if os.path.isdir(path):
        found = importlib.util.spec_from_file_location(
            name, os.path.join(path, "__init__.py"),
            submodule_search_locations=[path])
    else:
        found = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(found)
    sys.modules[name] = module
    found.loader.exec_module(module)
    return module


# The front end's evaluation, whose readers the measures share.
FRONTEND_EVAL = os.path.join(ROOT, "tools", "frontend-eval")

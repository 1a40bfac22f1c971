"""Where the voice lab's files are: the repository, the lab's folder with
its corpora and the fitted data the builders read."""

import os

LAB = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.normpath(os.path.join(LAB, "..", ".."))
CORPUS = os.path.join(LAB, "corpus")
FITTED = os.path.join(LAB, "fitted")
# The training sentences the built-in voice's transition keys are counted on.
TRAIN_CORPUS = os.path.join(CORPUS, "train.txt")
# The fits' per-round logs: out of the tree, like the reference speech
# (build/voicelab/ref); those of past runs are on the branch voicelab-runs.
RUNS = os.path.join(ROOT, "build", "voicelab", "runs")


def run_log(name):
    """The path of the log file NAME in RUNS, the folder made if need be."""
    os.makedirs(RUNS, exist_ok=True)
    return os.path.join(RUNS, name)

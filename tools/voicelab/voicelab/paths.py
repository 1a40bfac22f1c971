"""Where the voice lab's files are: the repository, the lab's folder with
its corpora and the fitted data the builders read."""

import os

LAB = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.normpath(os.path.join(LAB, "..", ".."))
CORPUS = os.path.join(LAB, "corpus")
FITTED = os.path.join(LAB, "fitted")
# The training sentences the built-in voice's transition keys are counted on.
TRAIN_CORPUS = os.path.join(CORPUS, "train.txt")

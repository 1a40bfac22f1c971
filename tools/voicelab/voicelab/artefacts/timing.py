"""The fitted template values of a voice (a recipe's timing file, written
by fit templates): the timings and weights of voice/units.py that differ
from its designed ones."""

import json

from voicelab import paths
from voicelab.artefacts import kept


def state_path(voice):
    """Where fit templates keeps the values it has fitted so far."""
    return paths.state(voice + "-timing.json")


def load(path):
    """The fitted values at path ({} when path is None)."""
    if path is None:
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f)["values"]


def save(path, values, designed):
    """Writes the values that differ from the designed ones to path."""
    out = {"values": {k: values[k] for k in sorted(values)
                      if k in designed and values[k] != designed[k]}}
    kept.write("timing", out, path)

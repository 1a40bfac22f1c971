"""The fitted template values of each voice (fitted/VOICE.json, written by
fit/templates.py): the timings and weights of voice/units.py that differ
from its designed ones."""

import json
import os

from voicelab import paths

FITTED = paths.FITTED


def path(voice):
    return os.path.join(FITTED, voice + ".json")


def load(voice):
    """The fitted values of a voice ({} when none are)."""
    if not os.path.exists(path(voice)):
        return {}
    with open(path(voice), encoding="utf-8") as f:
        return json.load(f)["values"]


def save(voice, values, designed):
    os.makedirs(FITTED, exist_ok=True)
    out = {"about": "template values fitted by fit/templates.py; the "
                    "others keep the designed ones (units.DESIGNED)",
           "values": {k: values[k] for k in sorted(values)
                      if k in designed and values[k] != designed[k]}}
    with open(path(voice), "w", encoding="utf-8") as f:
        json.dump(out, f, indent=1, sort_keys=True)
        f.write("\n")

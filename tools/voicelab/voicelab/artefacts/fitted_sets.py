"""The spectral sets fitted in closed loop (fitted/VOICE-sets.json, written
by fit/sets.py): LSPs and levels by set name, and for the large voice the
register they were fitted at."""

import json
import os

from voicelab.artefacts.timing import FITTED


def path(voice):
    return os.path.join(FITTED, voice + "-sets.json")


def load(voice, p=None):
    """The saved fit of a voice's sets, or None when there is none."""
    p = p or path(voice)
    if not os.path.exists(p):
        return None
    with open(p, encoding="utf-8") as f:
        return json.load(f)


def apply(sets, fitted):
    """Put the fitted LSPs and levels into a voice's sets, by name (sets
    the file does not name stay as they are)."""
    by_name = {s["name"]: s for s in fitted["sets"]}
    for s in sets:
        f = by_name.get(s["name"])
        if f is not None:
            s["lsp"] = list(f["lsp"])
            s["pulse_level"] = int(f["pulse_level"])
            s["noise_level"] = int(f["noise_level"])
    return sets

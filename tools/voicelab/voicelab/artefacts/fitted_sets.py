"""The spectral sets fitted in closed loop (a recipe's sets file, written
by fit sets): LSPs and levels by set name, and the register they were
fitted at."""

import json
import os


def load(path):
    """The saved fit at path, or None when path is None or names no
    file."""
    if path is None or not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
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

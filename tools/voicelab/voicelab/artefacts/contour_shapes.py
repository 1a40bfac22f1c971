"""The final contour shapes fitted in closed loop (the fit's state
build/voicelab/state/VOICE-contours.json, written by fit contours): shape (m, k) -> values of its positions, and a
prosody block with them written into its contour records (the builders'
--fitted-contours)."""

import json
import os

from voicelab import paths
from voicelab.voice import contours
from voicelab.voice import prosody

ROWS = prosody.pattern_rows()


def final_records(m, k):
    """Record numbers of the final shape (m, k), one per ending class."""
    return [60 + i for i, row in enumerate(ROWS) if row[:2] == (m, k)]


def fixed_shapes(voice):
    """Final shapes (m, k) the voice may not change."""
    if voice != "default":
        return set()
    return {ROWS[r - 60][:2] for r in contours.FIXED_RECORDS if r >= 60} | {(2, 0)}


def apply_shapes(records, shapes):
    """Records with the final shapes written into the three ending classes'
    records (and the glide value of a stretched six-mora shape)."""
    out = [list(r) for r in records]
    for (m, k), vals in shapes.items():
        for r in final_records(m, k):
            out[r][1:1 + m] = vals
            if m == 6 and out[r][0] == 5:
                out[r][7] = max(0, vals[5] - (vals[4] - vals[5]) // 2)
    return out


def state_path(voice):
    return paths.state(voice + "-contours.json")


def load(voice):
    """Saved fitted final shapes {(m, k): values}, or None."""
    path = state_path(voice)
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        d = json.load(f)
    shapes = {tuple(int(x) for x in k.split(",")): v for k, v in d["final"].items()}
    steps = {(tuple(int(x) for x in k.split(",")[:2]), int(k.split(",")[2])): s
             for k, s in d.get("steps", {}).items()}
    return shapes, steps, d.get("round", 0)


def apply_fitted(block, voice):
    """Writes the fitted final shapes of the fit's state (build/voicelab/state/VOICE-contours.json) into a
    prosody block's contour records (the builders' --fitted-contours)."""
    got = load(voice)
    assert got is not None, "no fitted contours: run fit/contours.py first"
    shapes = {k: v for k, v in got[0].items() if k not in fixed_shapes(voice)}
    block["contour"] = apply_shapes(block["contour"], shapes)
    if voice == "default":
        prosody.check(block["contour"])   # the built-in voice's fixed records

"""Our own synthesis of a reading, with its phones: the library speaks the
notation with a voice, and the units it plays (voice/lookups.py, at the
library's timing) give where each phone of the reading lies in that
speech.  A consonant mora's consonant takes the end of its transition unit
(after the sound before has faded, or half of it after silence) and the
share of its steady unit that
comes before the vowel part in the unit's template; a vowel, the moraic
nasal and a long vowel start with their steady unit; the geminate takes
both units.  The times are scaled to the speech's real length."""

import json
import os

import numpy as np

from voicelab.alignment import reading
from voicelab.analysis import dsp
from voicelab.voice import lookups
from voicelab.voice import units

# The share of a transition unit into a consonant that still sounds like
# the vowel before it (its fade).
FADE_SHARE = 0.25
# The share of a transition unit out of silence that comes before the
# consonant.
ONSET_SHARE = 0.5
# The share of a devoiced mora's steady unit taken by its consonant.
DEVOICED_CONSONANT = 0.6


class Voice:
    """A voice image and the unit tables of its text form."""

    def __init__(self, image_path, text_form):
        with open(image_path, "rb") as f:
            self.image = f.read()
        with open(os.path.join(text_form, "units.json"),
                  encoding="utf-8") as f:
            u = json.load(f)
        self.tables = {"entries": u["steady"] + u["transition"],
                       "steady": [None] * len(u["steady"])}


def consonant_share(key, t):
    """The share of the steady unit keyed key that comes before its vowel
    part, in the template built with the timings t."""
    cc, vc = key
    if vc in (12, 13):
        return DEVOICED_CONSONANT
    if cc < 10 or vc not in units.VOWEL_SET:
        return 0.0
    u = units.steady_unit(tuple(key), t)
    part = t["part_" + units.VOWEL_SET[vc]]
    return max(0.0, min(0.8, (u.duration - part) / u.duration))


def phones(notation, voice, t, length):
    """The phones [start, end, name] (seconds) of our speech of notation
    with voice, whose WAV has length samples; t: the template timings of
    the voice's recipe (units.timing)."""
    groups = reading.breath_groups(notation)
    plan, total = lookups.timeline(notation, voice.tables)
    scale = length / total if total else 1.0
    entries = voice.tables["entries"]
    out = []

    def add(start, name):
        if out and out[-1][2] == name and name in ("sil", "pau"):
            return
        out.append([start, None, name])

    add(0.0, "sil")
    for (morae, _), seq in zip(groups, plan):
        for m, code in enumerate(morae):
            (_, t0, dt), (s_unit, t1, ds) = seq[2 * m], seq[2 * m + 1]
            names = reading.mora_phones(code)
            if len(names) == 2:
                # After silence the transition unit is mostly the silence
                # (or the onset) before the consonant.
                share = ONSET_SHARE if m == 0 else FADE_SHARE
                add(t0 + share * dt, names[0])
                add(t1 + consonant_share(entries[s_unit]["key"], t) * ds,
                    names[1])
            elif names == ["cl"]:
                add(t0, "cl")
            else:
                add(t1, names[0])
        _, tc, dc = seq[-1]
        add(tc + 0.5 * dc, "pau")
    out[-1][2] = "sil"
    for a, b in zip(out, out[1:]):
        a[1] = b[0]
    out[-1][1] = total
    return [[round(s * scale / dsp.FS, 4), round(e * scale / dsp.FS, 4), p]
            for s, e, p in out if e > s]


def speak(notation, voice, lib):
    """Our speech of notation with voice (samples at 8000 Hz)."""
    return dsp.read_wav(lib.say(notation, voice.image)).astype(np.float64)

"""Steady unit durations measured on the labelled training speech.

A mora of the reference (its consonant and vowel phones, or a lone vowel,
moraic nasal or geminate) is played by our library as a transition unit
followed by a steady unit.  For every steady key, the target is the median
over its training morae of

    mora length at 8000 Hz (divided by 1.5 for a breath group's last mora,
    whose units the renderer lengthens by half) - the duration of the
    transition unit the library plays before it,

and a steady unit takes it by moving its closing row, the end of its vowel
(or nasal), so that the consonant part keeps its template timing.  Keys
with fewer than MIN_EXAMPLES examples keep their template duration.
"""

import collections

import numpy as np

from voicelab.corpus import symbols

FS = 8000
FINAL_STRETCH = 1.5
MIN_EXAMPLES = 3
MIN_DURATION, MAX_DURATION = 200, 820
# The closing row stays at least this far (samples) after the row before it.
MIN_LAST_SEGMENT = 64

VOWELS = "aiueoAIUEO"


def reference_morae(phones):
    """(start, end, group final) of each mora of an item's phones."""
    out = []
    i = 0
    while i < len(phones):
        s, e, p = phones[i]
        if p in ("sil", "pau"):
            if out:
                out[-1] = out[-1][:2] + (True,)
            i += 1
            continue
        if p in ("N", "cl") or p in VOWELS:
            out.append((s, e, False))
            i += 1
            continue
        if i + 1 < len(phones) and phones[i + 1][2] in VOWELS:
            out.append((s, phones[i + 1][1], False))
            i += 2
            continue
        out.append((s, e, False))
        i += 1
    return out


def library_units(phonetic):
    """(transition key, steady key, group final) of each mora our library
    plays for a phonetic string, approximately ("_" forms are read as the
    plain kana and devoiced by the rewriting rules)."""
    codes = symbols.rewrite(symbols.read_kana(phonetic.replace("_", "")))
    out = []
    for morae, ending in symbols.breath_groups(codes):
        prev = 8
        for j, c in enumerate(morae):
            out.append((symbols.transition_key(prev, c),
                        symbols.steady_key(prev, c), j == len(morae) - 1))
            prev = c
    return out


def measure(items, transition_duration):
    """Steady key -> list of target durations; transition_duration(key)
    gives the duration of the unit the library plays for a transition key."""
    targets = collections.defaultdict(list)
    skipped = 0
    for it in items:
        ref = reference_morae(it["phones"])
        lib = library_units(it["phonetic"])
        if len(ref) != len(lib):
            skipped += 1
            continue
        for (s, e, final), (tkey, skey, _) in zip(ref, lib):
            n = (e - s) * FS / (FINAL_STRETCH if final else 1.0)
            targets[skey].append(n - transition_duration(tkey))
    return targets, skipped


def apply(steady, targets):
    """Moves the closing row of every steady unit with enough examples.
    Returns the number of units changed."""
    changed = 0
    for u in steady:
        ex = targets.get(u.key, [])
        if u.key == (0, 0) or len(ex) < MIN_EXAMPLES:
            continue
        times = [r[0] for r in u.voiced[:-1]] + [r[0] for r in u.unvoiced]
        if u.burst:
            times.append(u.burst[0] + 80)
        low = max([MIN_DURATION] + [t + MIN_LAST_SEGMENT for t in times])
        d = int(round(min(MAX_DURATION, max(low, np.median(ex)))))
        if d != u.duration:
            last = u.voiced[-1]
            u.voiced[-1] = (d,) + tuple(last[1:])
            u.duration = d
            changed += 1
    return changed

"""Spans of the contrasts short words turn on, in the reference and in a
voice: the moraic nasal by what follows it, long and short vowels, and
the releases of k, t, p before each vowel.

    python3 -m voicelab contrast-spans --voice NAME=IMAGE ...
        [--items N]

For training words of corpus/generated.txt (the first N in file order,
as measure/levels.py takes them) each labelled span of a class below is carried
into the output along the DTW path of the MFCCs (levels.carry).  Per
class and voice it prints the median of three figures over the spans:
the length in the output over the reference's, the level against the
word's vowels minus the reference's (dB, levels.relative_levels), and the
cepstral distance of the span (the mean Euclidean distance of the MFCC
frames the path matches inside it).  Measures only.
"""

import argparse
import collections

import numpy as np

from voicelab.analysis import dsp
from voicelab.corpus import reference
from voicelab.measure import levels
from voicelab import synth

VOWELS = "aiueo"
# The moraic nasal by the place of what follows it.
NASAL_PLACE = {"p": "lab", "b": "lab", "m": "lab", "py": "lab", "by": "lab",
               "my": "lab", "t": "alv", "d": "alv", "n": "alv", "s": "alv",
               "z": "alv", "ts": "alv", "r": "alv", "ch": "alv",
               "sh": "alv", "j": "alv", "ny": "alv", "ry": "alv",
               "k": "vel", "g": "vel", "ky": "vel", "gy": "vel"}


def contrast_class(ph, k):
    """The contrast class of phone k of a label list, or None."""
    s, e, p = ph[k]
    nxt = ph[k + 1][2] if k + 1 < len(ph) else "sil"
    prv = ph[k - 1][2] if k > 0 else "sil"
    if p == "N":
        return "N before " + NASAL_PLACE.get(nxt, "vowel/other")
    if p in VOWELS:
        return ("long " if p in (nxt, prv) else "short ") + p
    if p in ("k", "t", "p") and nxt in VOWELS:
        return p + nxt
    return None


def class_spans(item, a):
    """(class, first, end sample in the trimmed reference) of the spans
    measured, whole (the length) and as their middle 60 % (the level)."""
    out = []
    ph = item["phones"]
    for k in range(len(ph)):
        c = contrast_class(ph, k)
        s, e, _ = ph[k]
        if c is None or e - s < 0.02:
            continue
        out.append((c, int(s * dsp.FS) - a, int(e * dsp.FS) - a))
    return out


def _vowel_level(x, segs):
    lv = [levels.level_db(x[a:b]) for _, a, b in segs if b - a >= 16]
    return float(np.mean(lv)) if lv else None


def _middle_level(x, a, b, base):
    """Level (dB) of the middle 60 % of x[a:b] over base."""
    q = (b - a) // 5
    a, b = max(0, a + q), min(len(x), b - q)
    return levels.level_db(x[a:b]) - base if b - a >= 16 else np.nan


def vowel_spans(item, a):
    """The vowels' middle 60 % (levels.spans): the base of the levels."""
    return [sp for sp in levels.spans(item, a) if sp[0] in VOWELS]


def measure(items, voices, lib=None):
    """{voice: {class: [(length ratio, level difference, distance)]}}."""
    out = {n: collections.defaultdict(list) for n, _ in voices}
    for it, start, ref, outputs in levels.aligned(items, voices, vowel_spans,
                                                  lib):
        segs = class_spans(it, start)
        ref_base = _vowel_level(ref.signal, ref.segs)
        if not segs or ref_base is None:
            continue
        for name, take, path in outputs:
            by_ref = collections.defaultdict(list)
            for i, j in path:
                by_ref[j].append(i)
            out_base = _vowel_level(take.signal, take.segs)
            if out_base is None:
                continue
            for c, s0, e0 in segs:
                pairs = [(i, j) for j in range(max(0, s0 // dsp.HOP),
                                               min(len(ref.mfcc),
                                                   max(s0 // dsp.HOP + 1,
                                                       e0 // dsp.HOP)))
                         for i in by_ref.get(j, [])]
                if not pairs:
                    continue
                dist = float(np.mean([np.linalg.norm(take.mfcc[i] - ref.mfcc[j])
                                      for i, j in pairs]))
                lo = min(i for i, _ in pairs)
                hi = max(i for i, _ in pairs)
                length = (hi - lo + 1) * dsp.HOP / max(dsp.HOP, e0 - s0)
                ours = _middle_level(take.signal,
                                     lo * dsp.HOP + (dsp.WIN - dsp.HOP) // 2,
                                     hi * dsp.HOP + (dsp.WIN + dsp.HOP) // 2,
                                     out_base)
                theirs = _middle_level(ref.signal, s0, e0, ref_base)
                out[name][c].append((length, ours - theirs, dist))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--voice", action="append", default=[],
                    help="NAME=IMAGE (repeatable)")
    ap.add_argument("--items", type=int, default=3000)
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    args = ap.parse_args()
    items = levels.training_words(args.cache, args.items)
    voices = synth.voice_images(args.voice)
    table = measure(items, voices)
    print("median length ratio / level difference dB / cepstral distance "
          "(spans)")
    print("%-18s" % "class" + "".join("%24s" % n for n, _ in voices))
    for c in sorted({c for n in table for c in table[n]}):
        cells = []
        for n, _ in voices:
            r = np.array(table[n][c], dtype=float)
            cells.append("%6.2f / %5.1f / %5.2f" % (
                np.median(r[:, 0]), np.nanmedian(r[:, 1]),
                np.median(r[:, 2])))
        print("%-18s" % c + "".join("%24s" % s for s in cells)
              + "   (%d)" % len(table[voices[0][0]][c]))


if __name__ == "__main__":
    main()

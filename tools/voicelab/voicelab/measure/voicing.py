"""Voice onset times and voice bars, in the reference and in a voice.

    python3 -m voicelab voicing [--voice NAME=IMAGE ...] [--items N]

For the first N words of corpus/generated.txt: every labelled plosive
before a vowel is carried into the output along the DTW path of the MFCCs
(levels.carry, the evaluation's alignment).  In the span, in reference and
output alike, the release is found as the bursts are cut (bursts._release)
and the voice onset time is the time from it to the centre of the first
voiced frame (20 ms windows every 5 ms, normalised autocorrelation above
0.5 at a lag of 2.5 to 15 ms, level within 25 dB of the word's vowels).
For the voiced plosives the first half of the span is the closure: the
share of its frames found voiced (the voice bar) and its level against the
vowels, after a sound and at the word's start (b0, d0, g0) apart.  Prints the medians per plosive.  Measures only.
"""

import argparse
import collections

import numpy as np

from voicelab.analysis import bursts
from voicelab.analysis import dsp
from voicelab.corpus import reference
from voicelab.measure import levels
from voicelab import synth

WINDOW = 160
STEP = 40
LAGS = (20, 120)
THRESHOLD = 0.5
FLOOR_DB = 25.0
VOICELESS = ("k", "t", "p")
VOICED = ("b", "d", "g")
VOWELS = "aiueo"


def voiced_frames(x, floor):
    """Start sample of each frame and whether it is voiced and above the
    level floor (dB)."""
    x = x.astype(float)
    out = []
    for a in range(0, max(0, len(x) - WINDOW), STEP):
        w = x[a:a + WINDOW] - np.mean(x[a:a + WINDOW])
        e = float(np.dot(w, w))
        level = 10 * np.log10(e / WINDOW + 1.0)
        r = 0.0
        if e > 0:
            r = max(float(np.dot(w[:-k], w[k:])) / e for k in range(*LAGS))
        out.append((a, r > THRESHOLD and level > floor))
    return out


def measure_one(x, segs, vowel_db, table, name):
    frames = voiced_frames(x, vowel_db - FLOOR_DB)
    for p, a, b in segs:
        if p in VOICELESS:
            r = bursts._release(x.astype(float), a, b)
            if r is None:
                continue
            on = [f for f, v in frames if v and f + WINDOW // 2 > r]
            if on and on[0] + WINDOW // 2 - r < 2 * (b - a) + 800:
                table[name]["vot " + p].append(on[0] + WINDOW // 2 - r)
        elif p.rstrip("0") in VOICED:
            a = max(0, a)
            mid = (a + b) // 2
            fs = [v for f, v in frames if a <= f + WINDOW // 2 < mid]
            if fs and mid - a >= 16:
                table[name]["bar " + p].append(np.mean(fs))
                table[name]["bar level " + p].append(
                    levels.level_db(x[a:mid]) - vowel_db)


def spans(item, a):
    """(phone, first, end sample) of the plosives before a vowel (whole
    label; a voiced one at the word's start as b0, d0, g0) and of the
    vowels' middle 60 %."""
    out, ph = [], item["phones"]
    for k, (s, e, p) in enumerate(ph):
        nxt = ph[k + 1][2] if k + 1 < len(ph) else "sil"
        prv = ph[k - 1][2] if k else "sil"
        if p in VOICELESS + VOICED and nxt in VOWELS:
            if p in VOICED and prv in ("sil", "pau"):
                p += "0"
            out.append((p, int(s * dsp.FS) - a, int(e * dsp.FS) - a))
        elif p in VOWELS and e - s >= 0.03:
            q = 0.2 * (e - s)
            out.append((p, int((s + q) * dsp.FS) - a,
                        int((e - q) * dsp.FS) - a))
    return out


def vowel_level(x, segs):
    v = [levels.level_db(x[a:b]) for p, a, b in segs
         if p in VOWELS and 0 <= a < b <= len(x)]
    return float(np.mean(v)) if v else None


def measure(items, voices):
    table = collections.defaultdict(lambda: collections.defaultdict(list))
    for _, _, ref, outputs in levels.aligned(items, voices, spans):
        base = vowel_level(ref.signal, ref.segs)
        if base is None:
            continue
        measure_one(ref.signal, ref.segs, base, table, "reference")
        for name, out, _ in outputs:
            out_base = vowel_level(out.signal, out.segs)
            if out_base is not None:
                measure_one(out.signal, out.segs, out_base, table, name)
    return table


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--voice", action="append", default=[],
                    help="NAME=IMAGE (repeatable)")
    ap.add_argument("--items", type=int, default=1500)
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    args = ap.parse_args()
    voices = synth.voice_images(args.voice)
    items = levels.training_words(args.cache, args.items)
    table = measure(items, voices)
    names = ["reference"] + [n for n, _ in voices]
    print("median per plosive: voice onset time (samples after the release), "
          "voiced share of the closure, closure level (dB against the vowels)")
    print("%-12s" % "" + "".join("%12s" % n for n in names))
    initial = [p + "0" for p in VOICED]
    for key in ["vot " + p for p in VOICELESS] + \
            ["bar " + p for p in VOICED + tuple(initial)] + \
            ["bar level " + p for p in VOICED + tuple(initial)]:
        cells = []
        for n in names:
            v = table[n].get(key, [])
            share = key.startswith("bar ") and "level" not in key
            text = "-" if not v else ("%.2f" if share else "%.1f") % np.median(v)
            cells.append("%12s" % text)
        print("%-12s" % key + "".join(cells) + "   (%d)" % len(table["reference"].get(key, [])))


if __name__ == "__main__":
    main()

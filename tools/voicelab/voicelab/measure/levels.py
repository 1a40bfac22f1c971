"""Levels of consonants against vowels, in the reference and in a voice.

    python3 -m voicelab levels [--voice IMAGE ...] [--items N]

For training words of corpus/generated.txt (the first N in file order), the
level of each labelled phone (rms in dB over its middle 60 %) is taken
relative to the mean level of the word's vowel middles, per phone class
(s, sh, ch, ts, h, f, z, j, the releases of k, t, p, the closure cl,
the moraic nasal N and the nasals m, n).  In an output of the library the
reference's spans are carried over by DTW of the MFCCs (the evaluation's
alignment), so the same spans are measured in both.  Prints, per class,
the median relative level of the reference and of each voice, and the
number of spans, and per voice the mean absolute difference of its class
medians from the reference's.  Then, along the same alignment, the length
of the geminates, long and short vowels, devoiced vowels, plosives,
palatalised consonants and moraic nasals in each output over the
reference's (DTW spreads silences freely, so the geminate and the stop
after it are best read together).  Measures only: it builds or changes no
voice (fit/levels.py uses it to set the units' noise weights).
"""

import argparse
import collections

import numpy as np

from voicelab.analysis import dsp
from voicelab.corpus import reference
from voicelab import synth

CLASSES = ("s", "sh", "ch", "ts", "h", "f", "z", "j", "k", "t", "p", "cl",
           "N", "m", "n")
VOWELS = "aiueo"
# Training words measured by default (the first ones of corpus/generated.txt).
ITEMS = 3000


def level_db(x):
    return 10 * np.log10(np.mean(np.square(x.astype(float))) + 1.0)


def spans(item, a):
    """(class, first, end sample in the trimmed reference) of each phone of
    a measured class and of the vowels, the middle 60 %."""
    out = []
    for s, e, p in item["phones"]:
        if p not in CLASSES and p not in VOWELS:
            continue
        if e - s < 0.03:
            continue
        q = 0.2 * (e - s)
        out.append((p, int((s + q) * dsp.FS) - a, int((e - q) * dsp.FS) - a))
    return out


def relative_levels(x, segs):
    """Per class, the levels of its spans minus the mean vowel level."""
    vowel = [level_db(x[a:b]) for p, a, b in segs if p in VOWELS and b > a]
    if not vowel:
        return {}
    base = float(np.mean(vowel))
    out = collections.defaultdict(list)
    for p, a, b in segs:
        if p in CLASSES and b - a >= 16 and a >= 0 and b <= len(x):
            out[p].append(level_db(x[a:b]) - base)
    return out


def carry(segs, path, n):
    """The spans carried into an output along the DTW path."""
    by_ref = collections.defaultdict(list)
    for i, j in path:
        by_ref[j].append(i)
    out = []
    for p, a, b in segs:
        js = [i for j in range(a // dsp.HOP, max(a // dsp.HOP + 1, b // dsp.HOP))
              for i in by_ref.get(j, [])]
        if js:
            lo = min(js) * dsp.HOP + (dsp.WIN - dsp.HOP) // 2
            hi = max(js) * dsp.HOP + (dsp.WIN + dsp.HOP) // 2
            out.append((p, lo, min(n, max(hi, lo + 16))))
    return out


def training_words(cache, count):
    """The first `count` words of the generated training corpus."""
    items = [it for it in reference.load_corpus(cache, "generated")
             if "、" not in it["phonetic"] and "/" not in it["phonetic"]]
    return items[:count]


# A trimmed signal, its MFCCs and its spans (class, first, end sample).
Take = collections.namedtuple("Take", "signal mfcc segs")


def aligned(items, voices, spans_of, lib=None):
    """The reference and each voice's output of every item, on the
    evaluation's alignment.  Yields (item, start, reference, outputs):
    start is the first sample of the reference speech that trimming keeps,
    reference its Take with the spans spans_of(item, start), and outputs
    an iterator of (name, Take, path) over the voices: the trimmed output,
    the reference's spans carried into it (carry) and the DTW path of the
    MFCCs, (output frame, reference frame) pairs.  The outputs are made as
    the iterator is read, so an item the caller passes over costs no
    synthesis."""
    lib = lib or synth.Library()
    for it in items:
        x = dsp.read_wav(it["wav"])
        start, end = dsp.trim_bounds(x)
        speech = x[start:end]
        ref = Take(speech, dsp.mfcc(speech), spans_of(it, start))
        yield it, start, ref, _outputs(it, ref, voices, lib)


def _outputs(item, ref, voices, lib):
    for name, image in voices:
        y = dsp.read_wav(lib.say(item["phonetic"], image))
        a, b = dsp.trim_bounds(y)
        y = y[a:b]
        f = dsp.mfcc(y)
        _, path = dsp.dtw(f, ref.mfcc, path=True)
        yield name, Take(y, f, carry(ref.segs, path, len(y))), path


def measure(items, voices, lib=None):
    """Per voice name (and "reference"), per class, the relative levels of
    all spans: {name: {class: [dB, ...]}}."""
    table = {"reference": collections.defaultdict(list)}
    for name, _ in voices:
        table[name] = collections.defaultdict(list)
    for _, _, ref, outputs in aligned(items, voices, spans, lib):
        for p, v in relative_levels(ref.signal, ref.segs).items():
            table["reference"][p] += v
        for name, out, _ in outputs:
            for p, v in relative_levels(out.signal, out.segs).items():
                table[name][p] += v
    return table


# Segment classes whose length is compared (durations): the geminate by
# the sound after it, long and short vowels, devoiced vowels, single and
# geminate plosives, palatalised consonants and the moraic nasal.
GEMINATE_NEXT = {"k": "k", "t": "t", "p": "p", "s": "s", "sh": "sh",
                 "ch": "c", "ts": "c"}
PALATALISED = {"ky", "gy", "ny", "hy", "my", "ry", "by", "py"}


def length_classes(ph):
    """(class, first, end second) of the phones whose length is compared."""
    out = []
    for k, (s, e, p) in enumerate(ph):
        nxt = ph[k + 1][2] if k + 1 < len(ph) else "sil"
        prv = ph[k - 1][2] if k > 0 else "sil"
        if p == "cl":
            c = "cl+" + GEMINATE_NEXT.get(nxt, "other")
        elif p in VOWELS:
            c = "long vowel" if p in (nxt, prv) else "vowel"
        elif p in ("I", "U"):
            c = "devoiced"
        elif p in ("k", "t", "p"):
            c = "geminate stop" if prv == "cl" else "stop"
        elif p in PALATALISED:
            c = "palatalised"
        elif p == "N":
            c = "N"
        else:
            continue
        out.append((c, s, e))
    return out


def length_spans(item, a):
    """(class, first, end sample in the trimmed reference) of the phones
    whose length is compared."""
    return [(c, int(s0 * dsp.FS) - a, int(e0 * dsp.FS) - a)
            for c, s0, e0 in length_classes(item["phones"])]


def duration_ratios(items, voices, lib=None):
    """Per voice, per class, the lengths of the reference's segments in
    the output (the output frames the DTW path of the MFCCs matches to
    them) over their labelled lengths."""
    out = {n: collections.defaultdict(list) for n, _ in voices}
    for _, _, ref, outputs in aligned(items, voices, length_spans, lib):
        for name, _, path in outputs:
            by_ref = collections.defaultdict(list)
            for i, j in path:
                by_ref[j].append(i)
            for c, s0, e0 in ref.segs:
                if e0 <= s0:
                    continue
                js = [i for j in range(max(0, s0 // dsp.HOP),
                                       max(s0 // dsp.HOP + 1, e0 // dsp.HOP))
                      for i in by_ref.get(j, [])]
                if js:
                    got = (max(js) - min(js) + 1) * dsp.HOP
                    out[name][c].append(got / max(dsp.HOP, e0 - s0))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--voice", action="append", default=[],
                    help="NAME=IMAGE (repeatable)")
    ap.add_argument("--items", type=int, default=ITEMS)
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    args = ap.parse_args()
    items = training_words(args.cache, args.items)
    voices = synth.voice_images(args.voice)
    table = measure(items, voices)
    names = ["reference"] + [n for n, _ in voices]
    print("dB against the word's vowels (median over spans; spans)")
    print("%-6s" % "class" + "".join("%12s" % n for n in names))
    for c in CLASSES:
        row = table["reference"].get(c, [])
        if not row:
            continue
        cells = ["%7.1f" % np.median(table[n][c]) if table[n].get(c) else "      -"
                 for n in names]
        print("%-6s" % c + "".join("%12s" % s for s in cells) + "   (%d)" % len(row))
    for n, _ in voices:
        print("%s: mean |difference| %.1f dB" % (n, level_error(table, n)))
    if voices:
        ratios = duration_ratios(items, voices)
        print("\nsegment lengths in the output over the reference's (median; "
              "segments)")
        for c in sorted({c for n in ratios for c in ratios[n]}):
            print("%-14s" % c + "".join(
                "%12.2f" % np.median(ratios[n][c]) for n, _ in voices)
                + "   (%d)" % len(ratios[voices[0][0]][c]))


def differences(table, name):
    """Per class, the voice's median level minus the reference's (dB)."""
    return {c: float(np.median(table[name][c]) - np.median(table["reference"][c]))
            for c in CLASSES if table["reference"].get(c) and table[name].get(c)}


def level_error(table, name, classes=None):
    d = differences(table, name)
    keep = [abs(v) for c, v in d.items() if classes is None or c in classes]
    return float(np.mean(keep)) if keep else 0.0


if __name__ == "__main__":
    main()

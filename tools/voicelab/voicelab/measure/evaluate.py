"""Measures voices against the reference speech on the held-out items.

    python3 -m voicelab evaluate [--voice NAME=IMAGE ...] [--pictures DIR]
                            [--markdown] [--cache DIR] [--shifted-reference N]

Without --voice it measures the provisional voice (the built-in voice of
the commit synth.PROVISIONAL_COMMIT, read with git), voices/default.voice and
voices/large.voice when it exists.  For every voice:

- MCD: mean mel-cepstral distortion (dB, c1 to c24, all-pass warping 0.31)
  along the DTW path between the voice's output and the reference, over
  the held-out sentences (silence at both ends cut off);
- sentences %: DTW recognition: the mean-normalised MFCCs of each output
  are matched against the reference renditions of all held-out sentences;
  correct when the nearest is its own;
- words %: the same for the confusable words (corpus/words.txt, minimal
  pairs by feature class), each matched against all of them, with the
  melody beside the MFCCs (word_features: semitones from the word's median
  F0); words that read the same and differ only in accent (箸 and 橋) are
  then told apart by their melody alone (melody_distance), as a listener
  does; the accuracy per feature class and the list of confusions (word
  heard as word) are printed too;
- F1 and F2 of the five vowels: medians over the vowels of the held-out
  sentences, the reference's segments carried into the output along the
  MFCC alignment; and the reference speaker's;
- duration ratio: output length over reference length (silence at both
  ends cut off, pauses inside included), over the sentences and over the
  words;
- pitch: the mean absolute difference in semitones between the output's and
  the reference's F0 along the MCD's DTW path (frames voiced in both), from
  each sentence's median difference, pairs more than an octave off left
  out: the shape of the melody, not the register (our voices speak about
  9 semitones above the reference speaker).

--shifted-reference N measures the word recognition itself: the reference
speaker's own words read N semitones higher (open_jtalk -fm N, the same
spectra at another pitch, like our voices' register) recognised among the
reference words as the voices' are.

The library is loaded from build/libvelmora2.so (a Release build).
"""

import argparse
import collections
import multiprocessing
import os

import numpy as np

from voicelab.analysis import dsp
from voicelab.corpus import reference
from voicelab import synth
from voicelab.voice import contours

ROOT = reference.ROOT
VOWELS = "aiueo"

# Items drawn as spectrograms: (corpus, text, what the picture shows);
# words are found by their text.
PICTURES = [
    ("heldout", 1, "geminate p, devoiced ts and s"),
    ("heldout", 4, "palatalised by, long vowels, moraic nasal"),
    ("heldout", 19, "moraic nasal before g, k, s, p"),
    ("words", "キタ", "kita"), ("words", "キッタ", "kitta"),
    ("words", "オバサン", "obasan"), ("words", "オバーサン", "obaasan"),
    ("words", "カイ", "kai"), ("words", "カンイ", "kan'i"),
    ("words", "ビョーイン", "byooin"), ("words", "ビヨーイン", "biyooin"),
]
# Weight of the melody (per semitone) beside the MFCCs in word recognition,
# and the largest excursion counted (tracker octave errors stay bounded).
MELODY_WEIGHT = 0.7
MELODY_LIMIT = 6.0
# The homophone stage reads the melody only in frames within this many dB
# of the word's loudest (the reference's closures and weak consonants show
# spurious periods); chosen on the shifted reference: 10 dB gave its accent
# words 100 %, 15 and 20 dB 94 %, 30 dB 89 %, no gate 94 %.
MELODY_GATE_DB = 10.0
WORKERS = 6


def default_voices():
    voices = [("provisional", synth.provisional_image())]
    for name in ("default", "large"):
        path = os.path.join(ROOT, "voices", name + ".voice")
        if os.path.exists(path):
            with open(path, "rb") as f:
                voices.append((name, f.read()))
    return voices


class Rendition:
    """One utterance, trimmed, with its features."""

    def __init__(self, x):
        self.a, self.b = dsp.trim_bounds(x)
        self.x = x[self.a:self.b]
        self.mfcc = dsp.mfcc(self.x)
        self._mcep = None
        self._words = None
        self._melody = None

    @property
    def mcep(self):
        if self._mcep is None:
            self._mcep = dsp.mcep(self.x)
        return self._mcep

    @property
    def melody(self):
        """word_melody per MFCC frame (the homophone stage's)."""
        if self._melody is None:
            self._melody = word_melody(self.x, len(self.mfcc))
        return self._melody

    @property
    def word_features(self):
        """MFCCs with the melody beside them: semitones from the median F0
        of the voiced frames (0 where unvoiced), limited and weighted."""
        if self._words is None:
            f0 = aligned_f0(self.x)[:len(self.mfcc)]
            st = np.zeros(len(self.mfcc))
            v = f0 > 0
            if v.any():
                st[:len(f0)][v] = 12 * np.log2(f0[v] / np.median(f0[v]))
            st = np.clip(st, -MELODY_LIMIT, MELODY_LIMIT) * MELODY_WEIGHT
            self._words = np.hstack([self.mfcc, st[:, None]])
        return self._words


def references(cache, corpus):
    items = reference.load_corpus(cache, corpus)
    return items, [Rendition(dsp.read_wav(it["wav"])) for it in items]


def _nearest(job):
    o, refs = job
    return int(np.argmin([dsp.dtw(o, r) for r in refs]))


def nearest(outs, refs, pool=None):
    """For each output feature sequence, the index of the nearest reference
    by DTW distance."""
    jobs = [(o, refs) for o in outs]
    if pool is None:
        return [_nearest(j) for j in jobs]
    return pool.map(_nearest, jobs, chunksize=4)


def recognise(outs, refs, pool=None):
    found = nearest([o.mfcc for o in outs], [r.mfcc for r in refs], pool)
    return 100.0 * sum(int(k == i) for i, k in enumerate(found)) / len(outs)


def word_melody(x, frames):
    """Semitones from the median F0 per MFCC frame of x (NaN where
    unvoiced or more than MELODY_GATE_DB below the loudest frame), from the
    training side's tracker (contours.semitones, its octave jumps folded
    back) over the range of all voices, 60 to 500 Hz, its 40 ms frames
    centred on the 25 ms MFCC frames."""
    pad = np.zeros((320 - dsp.WIN) // 2)
    st, _ = contours.semitones(np.concatenate([pad, x, pad]), lo=60.0, hi=500.0)
    out = np.full(frames, np.nan)
    n = min(frames, len(st))
    out[:n] = st[:n]
    energy = 10 * np.log10((dsp.frames(x, dsp.HOP) ** 2).mean(axis=1) + 1e-3)
    n = min(frames, len(energy))
    out[:n][energy[:n] < energy.max() - MELODY_GATE_DB] = np.nan
    if np.isnan(out).all():
        return out
    return np.clip(out - np.nanmedian(out), -MELODY_LIMIT, MELODY_LIMIT)


def melody_distance(o, r):
    """Mean absolute semitone difference between the melodies of an output
    and a reference along their MFCC alignment, over the frames voiced in
    both (infinite when there are none)."""
    _, path = dsp.dtw(o.mfcc, r.mfcc, path=True)
    mo, mr = o.melody, r.melody
    d = [abs(mo[i] - mr[j]) for i, j in path
         if not (np.isnan(mo[i]) or np.isnan(mr[j]))]
    return float(np.mean(d)) if d else np.inf


def homophones(items):
    """For each word, the indices of the words that read the same, itself
    included: the same phonetic string but for the accent mark."""
    key = [it["phonetic"].replace("'", "") for it in items]
    return [[j for j, k in enumerate(key) if k == key[i]]
            for i in range(len(items))]


def _homophone_choice(job):
    o, refs, group = job
    return group[int(np.argmin([melody_distance(o, refs[j]) for j in group]))]


def recognise_words(outs, refs, classes, word_items, pool=None):
    """Accuracy over all words, per feature class, and the confusions as
    (index, index heard).  The nearest word by MFCCs and melody is taken;
    when it has homophones, the one among them whose melody is nearest
    is heard.  (Measured on the reference speaker's own words read 9
    semitones higher, open_jtalk -fm 9: 97.6 % of the words and 89 % of the
    accent class by the first stage alone, the same 89 % with the melody
    left out of it; 98.8 % and 100 % with the melody deciding.)"""
    found = nearest([o.word_features for o in outs],
                    [r.word_features for r in refs], pool)
    groups = homophones(word_items)
    jobs = [(i, (outs[i], refs, groups[k])) for i, k in enumerate(found)
            if len(groups[k]) > 1]
    chosen = (pool.map(_homophone_choice, [j for _, j in jobs])
              if pool is not None else [_homophone_choice(j) for _, j in jobs])
    for (i, _), k in zip(jobs, chosen):
        found[i] = k
    per = collections.defaultdict(list)
    for i, k in enumerate(found):
        per[classes[i][0]].append(k == i)
    return (100.0 * sum(int(k == i) for i, k in enumerate(found)) / len(outs),
            {c: 100.0 * sum(v) / len(v) for c, v in per.items()},
            [(i, k) for i, k in enumerate(found) if k != i])


def vowel_segments(item, rend):
    """Reference vowel segments (vowel, first, end sample in the trimmed
    rendition), the middle half of each vowel of at least 60 ms."""
    out = []
    for start, end, ph in item["phones"]:
        if ph in VOWELS and end - start >= 0.06:
            a = int(start * dsp.FS) - rend.a
            b = int(end * dsp.FS) - rend.a
            q = (b - a) // 4
            if a + q >= 0 and b - q <= len(rend.x):
                out.append((ph, a + q, b - q))
    return out


def carried(seg_a, seg_b, path):
    """A reference sample range carried into the output along a frame
    path of (output frame, reference frame) pairs."""
    fa, fb = seg_a // dsp.HOP, max(seg_a // dsp.HOP + 1, seg_b // dsp.HOP)
    js = [i for i, j in path if fa <= j < fb]
    if not js:
        return None
    return min(js) * dsp.HOP, max(js) * dsp.HOP + dsp.WIN


def aligned_f0(x):
    """F0 per analysis frame of x, its 40 ms frames centred on the 25 ms
    frames of the MFCCs and mel cepstra; frames whose peak falls on the
    tracker's shortest lag (500 Hz: no period found) count as unvoiced."""
    pad = np.zeros((320 - dsp.WIN) // 2)
    f0 = dsp.f0_track(np.concatenate([pad, x, pad]))
    f0[f0 >= dsp.FS / int(dsp.FS / 500.0)] = 0.0
    return f0


def pitch_distance(o, r, path):
    """Mean absolute semitone difference of the frame pairs of a DTW path
    voiced in both, taken from the pairs' median difference; pairs more
    than an octave from it (tracker octave errors) are left out.  None
    when no pair is voiced in both."""
    fo, fr = aligned_f0(o.x), aligned_f0(r.x)
    d = [12 * np.log2(fo[i] / fr[j]) for i, j in path
         if i < len(fo) and j < len(fr) and fo[i] > 0 and fr[j] > 0]
    if not d:
        return None
    d = np.array(d) - np.median(d)
    d = d[np.abs(d) <= 12]
    return float(np.mean(np.abs(d)))


def measure(lib, voice, items, refs, word_items, word_refs, pool=None):
    outs = [Rendition(dsp.read_wav(lib.say(it["phonetic"], voice)))
            for it in items]
    word_outs = [Rendition(dsp.read_wav(lib.say(it["phonetic"], voice)))
                 for it in word_items]
    mcds, ratios, pitches = [], [], []
    found = {v: [] for v in VOWELS}
    for it, o, r in zip(items, outs, refs):
        _, p = dsp.dtw(o.mcep, r.mcep, path=True)
        i, j = zip(*p)
        mcds.append(dsp.mcd_frames(o.mcep[list(i)], r.mcep[list(j)]).mean())
        st = pitch_distance(o, r, p)
        if st is not None:
            pitches.append(st)
        ratios.append(len(o.x) / len(r.x))
        _, p = dsp.dtw(o.mfcc, r.mfcc, path=True)
        for v, a, b in vowel_segments(it, r):
            span = carried(a, b, p)
            if span:
                f = dsp.formants(o.x[span[0]:span[1]])
                if f is not None:
                    found[v].append(f)
    words, per_class, confusions = recognise_words(
        word_outs, word_refs, reference.word_classes(), word_items, pool)
    return {
        "mcd": float(np.mean(mcds)),
        "sentences": recognise(outs, refs, pool),
        "words": words,
        "classes": per_class,
        "confusions": confusions,
        "duration": float(np.mean(ratios)),
        "word_duration": float(np.mean([len(o.x) / len(r.x) for o, r in
                                        zip(word_outs, word_refs)])),
        "pitch": float(np.mean(pitches)),
        "formants": {v: (np.median(found[v], axis=0) if found[v] else None)
                     for v in VOWELS},
        "outs": dict(zip([it["name"] for it in items + word_items],
                         outs + word_outs)),
    }


def reference_formants(items, refs):
    found = {v: [] for v in VOWELS}
    for it, r in zip(items, refs):
        for v, a, b in vowel_segments(it, r):
            f = dsp.formants(r.x[a:b])
            if f is not None:
                found[v].append(f)
    return {v: np.median(found[v], axis=0) for v in VOWELS}


def print_table(results, ref_f, markdown, word_items=()):
    cols = ["voice", "MCD dB", "sentences %", "words %", "duration"]
    cols += ["%s F1/F2" % v for v in VOWELS]
    rows = []
    for name, r in results:
        row = [name, "%.2f" % r["mcd"], "%.0f" % r["sentences"],
               "%.1f" % r["words"], "%.2f" % r["duration"]]
        for v in VOWELS:
            f = r["formants"][v]
            row.append("-" if f is None else "%d/%d" % (f[0], f[1]))
        rows.append(row)
    rows.append(["reference", "0", "", "", "1.00"]
                + ["%d/%d" % (ref_f[v][0], ref_f[v][1]) for v in VOWELS])
    if markdown:
        print("| " + " | ".join(cols) + " |")
        print("|" + "---|" * len(cols))
        for row in rows:
            print("| " + " | ".join(row) + " |")
    else:
        w = [max(len(c), *(len(r[k]) for r in rows)) for k, c in enumerate(cols)]
        print("  ".join(c.ljust(w[k]) for k, c in enumerate(cols)))
        for row in rows:
            print("  ".join(c.ljust(w[k]) for k, c in enumerate(row)))
    print("formant deviation from the reference (%):")
    for name, r in results:
        dev = []
        for v in VOWELS:
            f = r["formants"][v]
            if f is None:
                dev.append("%s -" % v)
            else:
                d = 100 * (f - ref_f[v]) / ref_f[v]
                dev.append("%s %+.0f/%+.0f" % (v, d[0], d[1]))
        print("  %-12s %s" % (name, "  ".join(dev)))
    print("pitch: mean absolute F0 difference along the DTW path, from each "
          "sentence's median difference (semitones):")
    for name, r in results:
        print("  %-12s %.2f" % (name, r["pitch"]))
    print("duration ratio, sentences / words:")
    for name, r in results:
        print("  %-12s %.2f / %.2f" % (name, r["duration"], r["word_duration"]))
    classes = sorted(results[0][1]["classes"])
    print("words %% by feature class (%s):" % ", ".join(
        "%s %d" % (c, sum(1 for k, _ in reference.word_classes() if k == c))
        for c in classes))
    for name, r in results:
        print("  %-12s %s" % (name, "  ".join(
            "%s %.0f" % (c, r["classes"][c]) for c in classes)))
    for name, r in results:
        print("confusions of %s (%d): %s" % (name, len(r["confusions"]), ", ".join(
            "%s>%s" % (word_items[i]["text"], word_items[k]["text"])
            for i, k in r["confusions"])))


def spectrogram(ax, x, title):
    ax.specgram(x, NFFT=256, Fs=dsp.FS, noverlap=224, cmap="gray_r",
                vmin=-20 + 10 * np.log10(max(np.max(x * x), 1)) - 80)
    ax.set_title(title, fontsize=8)
    ax.set_ylim(0, 4000)
    ax.tick_params(labelsize=6)


def draw_pictures(outdir, results, cache):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    os.makedirs(outdir, exist_ok=True)
    written = []
    words = reference.read_corpus("words")
    for corpus, idx, what in PICTURES:
        if corpus == "words":
            idx = words.index(idx)
        name = reference.item_name(corpus, idx)
        item = reference.load_item(cache, name)
        ref = Rendition(dsp.read_wav(item["wav"]))
        panels = [("reference", ref.x)] + [(vn, r["outs"][name].x)
                                           for vn, r in results]
        fig, axes = plt.subplots(1, len(panels), figsize=(3 * len(panels), 2.4))
        for ax, (vn, x) in zip(axes, panels):
            spectrogram(ax, x, vn)
        phones = " ".join(ph for _, _, ph in item["phones"]
                          if ph not in ("sil", "pau"))
        fig.suptitle("%s   (%s)" % (phones, what), fontsize=8)
        fig.tight_layout()
        path = os.path.join(outdir, name + ".png")
        fig.savefig(path, dpi=90)
        plt.close(fig)
        written.append(path)
    return written


def shifted_reference_words(word_items, semitones):
    """The reference's renditions of the words read `semitones` higher."""
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        outs = []
        for k, it in enumerate(word_items):
            wav = os.path.join(tmp, "%d.wav" % k)
            reference.synthesize(it["text"], wav, ["-fm", str(semitones)])
            outs.append(Rendition(dsp.read_wav(wav)))
        return outs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--voice", action="append", default=[],
                    help="NAME=IMAGE (repeatable); NAME=builtin for the "
                         "library's own voice")
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    ap.add_argument("--pictures", help="write spectrograms into this folder")
    ap.add_argument("--markdown", action="store_true")
    ap.add_argument("--shifted-reference", type=float, metavar="N",
                    help="also recognise the reference's own words read N "
                         "semitones higher")
    args = ap.parse_args()

    reference.build(args.cache)
    if args.voice:
        voices = synth.voice_images(args.voice)
    else:
        voices = default_voices()

    lib = synth.Library()
    items, refs = references(args.cache, "heldout")
    word_items, word_refs = references(args.cache, "words")
    with multiprocessing.Pool(WORKERS) as pool:
        results = [(name, measure(lib, img, items, refs, word_items,
                                  word_refs, pool))
                   for name, img in voices]
    print("%d held-out sentences, %d confusable words"
          % (len(items), len(word_items)))
    print_table(results, reference_formants(items, refs), args.markdown,
                word_items)
    if args.shifted_reference is not None:
        outs = shifted_reference_words(word_items, args.shifted_reference)
        with multiprocessing.Pool(WORKERS) as pool:
            words, per_class, _ = recognise_words(
                outs, word_refs, reference.word_classes(), word_items, pool)
        print("reference read %+g semitones: words %.1f %%, %s" % (
            args.shifted_reference, words, "  ".join(
                "%s %.0f" % (c, per_class[c]) for c in sorted(per_class))))
    if args.pictures:
        for p in draw_pictures(args.pictures, results, args.cache):
            print("wrote", os.path.relpath(p, ROOT))


if __name__ == "__main__":
    main()

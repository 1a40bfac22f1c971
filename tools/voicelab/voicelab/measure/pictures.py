"""Draws the feature items of corpus/features.txt as stacks of sonograms:
the reference speech above the output of each of our voices.

    python3 -m voicelab pictures [--cache DIR] [--out DIR]

Writes docs/voicelab/features/features-NNN.png, one picture an item, and
docs/voicelab/features/measures.txt, the spans the pictures show as
numbers.  Every panel has the same time scale (ms from the start of the
trimmed utterance) and 0 to 4 kHz; the reference panel marks its phone
labels.  Under each panel a strip marks the frames found voiced (dark) and
silent (light grey), the same frames measures.txt lists as spans.

The items are for pictures only: the evaluation and the voice builders
never load them.  The library is loaded from build/libvelmora2.so
(a Release build).  The output depends only on the reference files, the
voice images and the library, so running it again redraws the same files.
"""

import argparse
import io
import os

import numpy as np

from voicelab.analysis import dsp
from voicelab.corpus import reference
from voicelab import synth

ROOT = reference.ROOT
CORPUS = "features"
DEFAULT_OUT = os.path.join(ROOT, "docs", "voicelab", "features")
VOICES = ("default", "large")

# Sonogram: 10 ms Hann window (wide band: bursts, closures and formants
# show, single harmonics do not), 2 ms hop, 60 dB range under the panel's
# loudest bin.
WINDOW = 80
STEP = 16
FFT = 256
RANGE_DB = 60.0

# Frame classes of the strip and of measures.txt: 30 ms frames every 5 ms.
# Silent: energy more than SILENT_DB under the loudest frame.  Voiced: the
# band 150 Hz to 1 kHz at most VOICED_DB under its loudest frame, and
# either its normalised autocorrelation peaking above VOICED_R at a lag
# between 2.5 and 14 ms (70 to 400 Hz) or the band at most STRONG_DB under
# its loudest and STRONG_TILT_DB over the band above 1 kHz (a vowel whose
# pitch falls fast within the frame, as the reference's final vowels do,
# correlates poorly).  The reference's closures and its s are both
# about 30 dB under its vowels, so in the reference only its labels tell
# them apart; in our voices a closure is silent.
CLASS_WIN = 240
CLASS_HOP = 40
SILENT_DB = 35.0
VOICED_DB = 25.0
VOICED_R = 0.6
STRONG_DB = 15.0
STRONG_TILT_DB = 10.0
MIN_SPAN_MS = 15

# Gaps (closures) in measures.txt, on a finer grid than the frame classes:
# 10 ms frames every 2 ms whose energy above 150 Hz is more than SILENT_DB
# under the loudest, in runs of at least MIN_GAP_MS.
GAP_WIN = 80
GAP_HOP = 16
MIN_GAP_MS = 20

# F2 after the voicing onset, in measures.txt: this long, every 10 ms.
ONSET_F2_MS = 150

# Phone labels and boundaries of the reference panel, and the picture's
# palette: this many grey levels and the label colour with two paler shades
# for its anti-aliased edges.
LABEL = "#c00000"
LABEL_SHADES = ((192, 0, 0), (224, 128, 128), (240, 192, 192))
PALETTE_GREYS = 40


def corpus_groups():
    """The comment line last above each item of the corpus, in item
    order: the feature its group shows."""
    heads, head = [], ""
    with open(reference.CORPORA[CORPUS], encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("#"):
                head = line.lstrip("# ").rstrip(".")
            elif line:
                heads.append(head)
    return heads


def band(x, lo, hi):
    """x with the frequencies outside lo to hi Hz removed (FFT mask)."""
    bins = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1.0 / dsp.FS)
    bins[(f < lo) | (f > hi)] = 0
    return np.fft.irfft(bins, len(x))


def peak_correlation(fr, a, b):
    """The highest normalised autocorrelation of fr at a local maximum
    between the lags a and b (a peak at either end is a slope, not a
    period)."""
    fr = fr - fr.mean()
    r = np.zeros(b + 2)
    for k in range(a - 1, b + 2):
        u, v = fr[:-k], fr[k:]
        d = np.sqrt(np.dot(u, u) * np.dot(v, v))
        r[k] = np.dot(u, v) / d if d > 0 else 0.0
    peaks = [r[k] for k in range(a, b + 1) if r[k - 1] < r[k] >= r[k + 1]]
    return max(peaks, default=0.0)


def frame_classes(x):
    """Per 5 ms frame: 0 silent, 1 unvoiced sound, 2 voiced.  Energies
    are taken above 150 Hz: the reference carries a rumble below 100 Hz
    that is louder than its s (whose noise lies mostly above 4 kHz)."""
    pad = np.zeros(CLASS_WIN // 2)
    xs = np.concatenate([pad, x, pad])
    full = band(xs, 150, dsp.FS / 2)
    low = band(xs, 150, 1000)
    n = max(0, (len(xs) - CLASS_WIN) // CLASS_HOP + 1)

    def levels(y):
        e = [np.mean(y[i * CLASS_HOP:i * CLASS_HOP + CLASS_WIN] ** 2)
             for i in range(n)]
        db = 10 * np.log10(np.array(e) + 1e-3)
        return db - db.max()

    full_db, low_db = levels(full), levels(low)
    high = band(xs, 1000, dsp.FS / 2)
    tilt = np.array([10 * np.log10(
        (np.mean(low[i * CLASS_HOP:i * CLASS_HOP + CLASS_WIN] ** 2) + 1e-3)
        / (np.mean(high[i * CLASS_HOP:i * CLASS_HOP + CLASS_WIN] ** 2) + 1e-3))
        for i in range(n)])
    out = np.ones(n, dtype=int)
    out[full_db < -SILENT_DB] = 0
    a, b = int(dsp.FS / 400), int(dsp.FS / 70)
    for i in np.nonzero(low_db >= -VOICED_DB)[0]:
        fr = low[i * CLASS_HOP:i * CLASS_HOP + CLASS_WIN]
        if ((low_db[i] >= -STRONG_DB and tilt[i] >= STRONG_TILT_DB)
                or peak_correlation(fr, a, b) > VOICED_R):
            out[i] = 2
    return out


def gaps(x):
    """Quiet runs as (start ms, end ms), frame i centred at 2 i ms."""
    xs = band(np.concatenate([np.zeros(GAP_WIN // 2), x,
                              np.zeros(GAP_WIN // 2)]), 150, dsp.FS / 2)
    n = max(0, (len(xs) - GAP_WIN) // GAP_HOP + 1)
    e = np.array([np.mean(xs[i * GAP_HOP:i * GAP_HOP + GAP_WIN] ** 2)
                  for i in range(n)])
    db = 10 * np.log10(e + 1e-3)
    quiet = db < db.max() - SILENT_DB
    ms = 1000.0 * GAP_HOP / dsp.FS
    out = []
    i = 0
    while i < n:
        if not quiet[i]:
            i += 1
            continue
        j = i
        while j < n and quiet[j]:
            j += 1
        if (j - i) * ms >= MIN_GAP_MS:
            out.append(((i - 0.5) * ms if i else 0.0, (j - 0.5) * ms))
        i = j
    return out


def onset_f2(x, first_ms):
    """F2 (Hz, 0 where none is found) of 25 ms frames every 10 ms from
    first_ms on, over ONSET_F2_MS: how fast a glide (a palatalised onset,
    a nasal's release) moves."""
    out = []
    for k in range(ONSET_F2_MS // 10):
        a = int((first_ms + 10 * k) * dsp.FS / 1000)
        f = dsp.formants(x[a:a + dsp.WIN])
        out.append(0 if f is None else int(round(f[1])))
    return out


def spans(classes):
    """Runs of one class, as (class, start ms, end ms); the frame centres
    are the times, frame i centred at i * 5 ms."""
    ms = 1000.0 * CLASS_HOP / dsp.FS
    out = []
    i = 0
    while i < len(classes):
        j = i
        while j < len(classes) and classes[j] == classes[i]:
            j += 1
        out.append((int(classes[i]), (i - 0.5) * ms if i else 0.0,
                    (j - 0.5) * ms))
        i = j
    return out


def sonogram(x):
    win = np.hanning(WINDOW)
    xs = np.concatenate([np.zeros(WINDOW // 2), x, np.zeros(WINDOW // 2)])
    xs = np.append(xs[0], xs[1:] - 0.97 * xs[:-1])
    n = max(1, (len(xs) - WINDOW) // STEP + 1)
    fr = np.stack([xs[i * STEP:i * STEP + WINDOW] * win for i in range(n)])
    p = np.abs(np.fft.rfft(fr, FFT, axis=1)) ** 2
    db = 10 * np.log10(p + 1e-6)
    return np.clip(db - db.max() + RANGE_DB, 0, RANGE_DB).T


def trimmed(x):
    a, b = dsp.trim_bounds(x)
    return a, x[a:b]


def renditions(lib, item):
    """[(name, trimmed signal, reference phones or None)], the reference's
    phones in ms from its trimmed start."""
    a, x = trimmed(dsp.read_wav(item["wav"]))
    t0 = 1000.0 * a / dsp.FS
    phones = [(1000 * s - t0, 1000 * e - t0, ph)
              for s, e, ph in item["phones"]]
    out = [("reference", x, phones)]
    for name in VOICES:
        with open(os.path.join(ROOT, "voices", name + ".voice"), "rb") as f:
            image = f.read()
        out.append((name, trimmed(dsp.read_wav(lib.say(item["phonetic"],
                                                        image)))[1], None))
    return out


def draw(path, title, panels):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from PIL import Image

    length = max(1000.0 * len(x) / dsp.FS for _, x, _ in panels)
    heights = []
    for _ in panels:
        heights += [1.0, 0.07]
    fig, axes = plt.subplots(
        2 * len(panels), 1, figsize=(7.2, 1.45 * len(panels) + 0.5),
        gridspec_kw={"height_ratios": heights, "hspace": 0.08})
    for k, (name, x, phones) in enumerate(panels):
        ax, strip = axes[2 * k], axes[2 * k + 1]
        dur = 1000.0 * len(x) / dsp.FS
        ax.imshow(sonogram(x), origin="lower", aspect="auto", cmap="gray_r",
                  extent=[0, dur, 0, dsp.FS / 2], interpolation="nearest")
        ax.set_xlim(0, length)
        ax.set_ylim(0, 4000)
        ax.set_yticks([0, 1000, 2000, 3000, 4000])
        ax.set_yticklabels(["0", "1", "2", "3", "4 kHz"])
        ax.tick_params(labelsize=6, length=2)
        ax.set_xticklabels([])
        ax.text(0.005, 0.97, name, transform=ax.transAxes, fontsize=7,
                va="top", ha="left", color="white",
                bbox=dict(boxstyle="square,pad=0.15", fc="black", lw=0))
        if phones:
            for s, e, ph in phones:
                if e <= 0 or s >= dur:
                    continue
                for t in (s, e):
                    if 0 < t < dur:
                        ax.axvline(t, color=LABEL, lw=0.6, ls=":")
                if ph not in ("sil", "pau"):
                    ax.text((max(s, 0) + min(e, dur)) / 2, 3800, ph,
                            fontsize=7, ha="center", va="top",
                            color=LABEL)
        colours = {0: "#dddddd", 1: "white", 2: "black"}
        for c, s, e in spans(frame_classes(x)):
            strip.axvspan(s, min(e, dur), color=colours[c], lw=0)
        strip.set_xlim(0, length)
        strip.set_yticks([])
        strip.tick_params(labelsize=6, length=2)
        for side in ("top", "right", "left"):
            strip.spines[side].set_linewidth(0.4)
        if k < len(panels) - 1:
            strip.set_xticklabels([])
    axes[-1].set_xlabel("ms  (strip: voiced black, silent grey)", fontsize=6)
    fig.suptitle(title, fontsize=8, y=0.995)
    fig.subplots_adjust(left=0.07, right=0.99, top=0.95, bottom=0.07)
    buf = io.BytesIO()
    fig.savefig(buf, format="png", dpi=100)
    plt.close(fig)
    buf.seek(0)
    # A fixed palette of grey levels and the labels' red keeps the file
    # small and the same on every run.
    greys = [round(255 * i / (PALETTE_GREYS - 1))
             for i in range(PALETTE_GREYS)]
    colours = [(g, g, g) for g in greys] + list(LABEL_SHADES)
    palette = Image.new("P", (1, 1))
    palette.putpalette([c for rgb in colours for c in rgb]
                       + [0] * 3 * (256 - len(colours)))
    img = Image.open(buf).convert("RGB").quantize(palette=palette,
                                                  dither=Image.Dither.NONE)
    img.save(path, optimize=True)


def measures_lines(item, head, panels):
    lines = ["%s  %s  %s  (%s)" % (item["name"], item["text"],
                                  item["phonetic"], head)]
    names = {0: "silent", 1: "unvoiced", 2: "voiced"}
    for name, x, phones in panels:
        lines.append("  %-9s %4.0f ms" % (name, 1000.0 * len(x) / dsp.FS))
        if phones:
            lines.append("    phones: " + " ".join(
                "%s %.0f" % (ph, e - s) for s, e, ph in phones
                if ph not in ("sil", "pau")))
        runs = []
        for c, a, b in spans(frame_classes(x)):
            if b - a < MIN_SPAN_MS:
                continue
            if runs and runs[-1][0] == c:
                a = runs.pop()[1]
            runs.append((c, a, b))
        lines.append("    spans:  " + ", ".join(
            "%s %.0f-%.0f (%.0f)" % (names[c], s, e, e - s)
            for c, s, e in runs))
        lines.append("    gaps:   " + ", ".join(
            "%.0f-%.0f (%.0f)" % (s, e, e - s) for s, e in gaps(x)))
        voiced = [a for c, a, b in runs if c == 2]
        if voiced:
            lines.append("    F2 from %.0f ms, every 10 ms: %s" % (
                voiced[0], " ".join(str(f) for f in onset_f2(x, voiced[0]))))
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    ap.add_argument("--out", default=DEFAULT_OUT)
    args = ap.parse_args()

    reference.build(args.cache, corpora={CORPUS: None})
    items = reference.load_corpus(args.cache, CORPUS)
    heads = corpus_groups()
    lib = synth.Library()
    os.makedirs(args.out, exist_ok=True)
    text = [
        "Spans of the pictures' strips: frames of 30 ms every 5 ms, silent "
        "(more than %.0f dB under the loudest, above 150 Hz), voiced (150 Hz "
        "to 1 kHz at most %.0f dB under its loudest and periodic, "
        "autocorrelation over %.1f, or at most %.0f dB under it and %.0f dB "
        "over the band above 1 kHz) or unvoiced; start-end (length) in ms "
        "from the trimmed start; runs under %d ms left out and the runs of "
        "one class around them joined.  Gaps: 10 ms frames every 2 ms more "
        "than %.0f dB under the loudest, runs of %d ms or more.  F2: from the "
        "first voiced span's start, 25 ms frames every 10 ms (0: none "
        "found).  Reference phones with their label lengths in ms."
        % (SILENT_DB, VOICED_DB, VOICED_R, STRONG_DB, STRONG_TILT_DB,
           MIN_SPAN_MS, SILENT_DB, MIN_GAP_MS), ""]
    for item, head in zip(items, heads):
        panels = renditions(lib, item)
        phones = " ".join(ph for _, _, ph in item["phones"]
                          if ph not in ("sil", "pau"))
        path = os.path.join(args.out, item["name"] + ".png")
        draw(path, "%s   %s" % (phones, head), panels)
        text += measures_lines(item, head, panels) + [""]
        print("wrote", os.path.relpath(path, ROOT))
    path = os.path.join(args.out, "measures.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(text))
    print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()

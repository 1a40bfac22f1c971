"""Contour records of the prosody block fitted to the reference speaker's
melody on the training sentences.

    python3 -m voicelab contours [--report]

Every accent phrase of a training item is read as the library reads our
phonetic string for it: breath groups end at "、", "。" and "？", phrases
at "/"; a phrase is final when it ends its breath group.  It then falls in
the contour pattern the library looks up for it (mora count m, accent k,
with an accent on the last mora taken as none; ending class e: the closing
mark of a final phrase, the next phrase's accent for the others).
Phrases longer than six morae are left out.

Each mora's F0 is the tracked F0, in semitones, three quarters into its
vowel (or moraic nasal): the renderer glides from one target to the next,
so a mora reaches its target towards its end.  The tracker's octave errors are folded back towards each sentence's
median.  A non-final phrase also gives the F0 of the next phrase's first
mora (position m), where the library takes it from this phrase's record.

A phrase's melody is taken relative to its own mean over its morae (the
register and the declination are the phrase level's business), averaged
per pattern, and mapped to contour values with one scale, the library's
own values per semitone at the middle of the range (library_scale, about
12.6); each fitted record keeps the designed record's mean value.  The
scale fitted on the records the built-in voice fixes (fit_scale, about
8.1) follows the designed records' narrower range and measured worse.  Patterns with
fewer than MIN_PHRASES phrases keep the designed values, and so do the
fixed records; the non-final records of a pattern share the values of
positions 0 to m-1 and differ at position m only.

With agreeing=True (speech whose readings come from our front end, not
from the speaker's own labels) a phrase takes part only where its melody
lies nearer the designed shape of the accent that the reading gives it
than that of any other accent of its mora count: where the speaker
accented a phrase otherwise, its melody would be averaged into the wrong
pattern, and the more lines, the more patterns pass MIN_PHRASES with such
phrases in them.
"""

import argparse

import numpy as np

from voicelab.analysis import dsp
from voicelab.corpus import reference
from voicelab.corpus import training_set
from voicelab.voice import prosody

MIN_PHRASES = 8
GAP = 0.04
TARGET_POINT = 0.75
OCTAVE_PREFERENCE = 0.85
VOWELS = "aiueo"
PAUSES = {"、": 0, "。": 1, "？": 2}
SMALL = set("ャュョァィゥェォ")


# ---------------------------------------------------------------------------
# Phrases of a phonetic string.

def phrases(text):
    """Accent phrases of a phonetic string: dicts with the mora count m,
    the accent k (0 for none), final, the ending class e and the index of
    the phrase's first mora in the utterance."""
    out, groups = [], []
    cur = {"m": 0, "k": 0}
    group = []
    mora = 0
    pending_devoice = False
    for ch in text:
        if ch == "_":
            pending_devoice = True
            continue
        if ch in SMALL and not pending_devoice:
            continue
        pending_devoice = False
        if ch == "'":
            cur["k"] = cur["m"]
        elif ch == "/" or ch in PAUSES:
            if cur["m"]:
                group.append(cur)
            cur = {"m": 0, "k": 0}
            if ch in PAUSES:
                for p in group:
                    p["close"] = PAUSES[ch]
                groups.append(group)
                group = []
        else:
            if cur["m"] == 0:
                cur["first"] = mora
            cur["m"] += 1
            mora += 1
    if cur["m"]:
        group.append(cur)
    if group:
        for p in group:
            p["close"] = 1
        groups.append(group)
    for group in groups:
        for i, p in enumerate(group):
            p["final"] = i == len(group) - 1
            if p["final"]:
                p["e"] = p["close"]
            else:
                nk = group[i + 1]["k"]
                p["e"] = min(nk, 2)
                # The library gives the next phrase's first mora this
                # record's value unless that phrase is a two-mora phrase
                # accented on its first mora.
                p["next_first"] = (None if (group[i + 1]["m"] == 2 and nk == 1)
                                   else group[i + 1]["first"])
            out.append(p)
    return out


def pattern(p):
    """(final, m, k, e) the library looks up for a phrase of two to six
    morae, None for the others."""
    m, k = p["m"], p["k"]
    if m < 2 or m > 6:
        return None
    if k == m:
        k = 0
    return (int(p["final"]), m, min(k, 5), p["e"])


# ---------------------------------------------------------------------------
# Mora spans and F0.

def mora_spans(phones):
    """Per mora of the labels (pauses skipped): the (start, end) in seconds
    of its vowel or moraic nasal, or None for a closure or a devoiced
    vowel."""
    spans = []
    i = 0
    while i < len(phones):
        a, b, ph = phones[i]
        if ph in ("sil", "pau"):
            i += 1
            continue
        if ph == "N":
            spans.append((a, b))
            i += 1
            continue
        if ph == "cl":
            spans.append(None)
            i += 1
            continue
        if ph.lower() not in VOWELS:
            i += 1
            a, b, ph = phones[i]
        spans.append(None if ph in "AIUEO" else (a, b))
        i += 1
    return spans


def f0_track(x, lo=65.0, hi=250.0, threshold=0.5):
    """F0 per 10 ms frame (0 where unvoiced): the lag of the largest
    autocorrelation of a 40 ms Hann-windowed frame, divided by the window's
    own autocorrelation so that long lags (low voices, the falling ends of
    phrases) are not penalised."""
    win = 320
    w = np.hanning(win)
    rw = np.correlate(w, w, "full")[win - 1:]
    a, b = int(dsp.FS / hi), int(dsp.FS / lo)
    res = []
    for fr in dsp.frames(x, dsp.HOP, win):
        fr = fr - fr.mean()
        r = np.correlate(fr, fr, "full")[win - 1:]
        if r[0] <= 1e3 * win:
            res.append(0.0)
            continue
        r = (r[:b] / r[0]) / (rw[:b] / rw[0])
        k = a + int(np.argmax(r[a:b]))
        # Prefer the shortest lag that is nearly as periodic: a multiple
        # of the period correlates almost as well (half-F0 errors).
        for j in range(a + 1, k):
            if r[j - 1] < r[j] >= r[j + 1] and r[j] >= OCTAVE_PREFERENCE * r[k]:
                k = j
                break
        res.append(dsp.FS / k if r[k] > threshold else 0.0)
    return np.array(res)


def semitones(x, lo=65.0, hi=250.0):
    """F0 per 10 ms frame in semitones above 100 Hz (NaN where unvoiced)
    and the frame centres in seconds, tracked between lo and hi Hz.  The tracker's octave jumps are
    single frames or short runs: a frame more than 7 semitones from the
    median of the voiced frames within 50 ms is moved by an octave towards
    it, and dropped if it is then still more than 3.5 semitones away."""
    f0 = f0_track(x, lo, hi)
    st = np.full(len(f0), np.nan)
    v = f0 > 0
    st[v] = 12 * np.log2(f0[v] / 100.0)
    for _ in range(2):
        local = np.array([np.nanmedian(st[max(0, i - 5):i + 6])
                          if v[i] else np.nan for i in range(len(st))])
        d = st - local
        st[d > 7] -= 12
        st[d < -7] += 12
    st[np.abs(st - local) > 3.5] = np.nan
    centres = (np.arange(len(f0)) * dsp.HOP + 160) / dsp.FS
    return st, centres


def mora_f0(item):
    """Semitones of every mora of an item at TARGET_POINT of its span, read from the voiced frames around it (linear
    between the nearest voiced frames on both sides when they are at most
    GAP seconds away, else the nearest one when it is; NaN otherwise)."""
    st, t = semitones(dsp.read_wav(item["wav"]))
    v = ~np.isnan(st)
    tv, sv = t[v], st[v]
    out = []
    for span in mora_spans(item["phones"]):
        if span is None or len(tv) == 0:
            out.append(np.nan)
            continue
        q = span[0] + TARGET_POINT * (span[1] - span[0])
        j = int(np.searchsorted(tv, q))
        left = q - tv[j - 1] if j > 0 else np.inf
        right = tv[j] - q if j < len(tv) else np.inf
        if left <= GAP and right <= GAP:
            out.append(float(np.interp(q, tv[j - 1:j + 1], sv[j - 1:j + 1])))
        elif min(left, right) <= GAP / 2:
            out.append(float(sv[j - 1] if left < right else sv[j]))
        else:
            out.append(np.nan)
    return out


def measure(items):
    """pattern -> list of per-phrase arrays: the semitones of positions 0 to
    m-1 and, for a non-final phrase, position m (NaN where unmeasured)."""
    found = {}
    for it in items:
        ps = phrases(it["phonetic"])
        f0 = mora_f0(it)
        if sum(p["m"] for p in ps) != len(f0):
            continue
        for p in ps:
            key = pattern(p)
            if key is None:
                continue
            vals = f0[p["first"]:p["first"] + p["m"]]
            if not p["final"]:
                nf = p["next_first"]
                vals = vals + [f0[nf] if nf is not None else np.nan]
            found.setdefault(key, []).append(np.array(vals))
    return found


# ---------------------------------------------------------------------------
# Shapes and contour values.

def designed_shape(final, m, k):
    """The designed record's values at positions 0 to m-1, None where the
    pattern has none."""
    table = prosody.FINAL if final else prosody.NON_FINAL
    if (m, k) not in table:
        return None
    return np.array(table[(m, k)] if final else table[(m, k)][0], float)


def agrees(key, vals):
    """Whether a phrase's measured melody (semitones, NaN where
    unmeasured) lies nearer its own accent's designed shape than any other
    accent's of its mora count and finality."""
    final, m, k = key[:3]
    a = np.asarray(vals[:m], float)
    ok = ~np.isnan(a)
    if ok.sum() < 2:
        return True
    best, own = None, None
    for kk in range(0, min(m - 1, 5) + 1):
        t = designed_shape(final, m, kk)
        if t is None:
            continue
        t = t[ok] / library_scale()
        d = float(np.sum(np.square((a[ok] - a[ok].mean()) - (t - t.mean()))))
        if kk == k:
            own = d
        best = d if best is None else min(best, d)
    return own is None or own <= best


def shapes(found, agreeing=False):
    """Per (final, m, k): the melody in semitones at positions 0 to m-1
    relative to the phrase's own mean, the phrases it rests on, and per
    ending class e of a non-final pattern the value and count at position
    m.  Phrases with unmeasured morae take part: the phrase offsets and the
    shape are fitted together (alternating least squares)."""
    pooled = {}
    for (final, m, k, e), arrs in found.items():
        if final and e == 2:
            continue    # the question rise is the closing unit's
        for a in arrs:
            if agreeing and not agrees((final, m, k), a):
                continue
            pooled.setdefault((final, m, k), []).append((e, a))
    out = {}
    for key, rows in pooled.items():
        m = key[1]
        s = np.array([a[:m] for _, a in rows])
        ok = ~np.isnan(s)
        use = ok.sum(axis=1) >= 2
        s, ok = s[use], ok[use]
        rows = [r for r, u in zip(rows, use) if u]
        if not len(rows) or (ok.sum(axis=0) == 0).any():
            continue
        g = np.zeros(m)
        for _ in range(50):
            o = np.nansum(np.where(ok, s - g, 0), axis=1) / ok.sum(axis=1)
            g = np.nansum(np.where(ok, s - o[:, None], 0), axis=0) / ok.sum(axis=0)
            g -= g.mean()
        o = np.nansum(np.where(ok, s - g, 0), axis=1) / ok.sum(axis=1)
        nxt = {}
        if not key[0]:
            for e in range(3):
                d = [a[m] - oo for (ee, a), oo in zip(rows, o)
                     if ee == e and not np.isnan(a[m])]
                if d:
                    nxt[e] = (float(np.mean(d)), len(d))
        out[key] = {"shape": g, "count": len(rows), "next": nxt}
    return out


def designed(final, m, k, e):
    """The designed values of a record, positions 0 to m-1 (and m)."""
    if final:
        return list(prosody.FINAL[(m, k)])
    vals, nxt = prosody.NON_FINAL[(m, k)]
    return list(vals) + [nxt[e]]


def fixed_patterns():
    """(final, m, k) -> {e: values} of the records the built-in voice
    fixes, from prosody.check()'s list."""
    rows = prosody.pattern_rows()
    out = {}
    for r in FIXED_RECORDS:
        final, (m, k, e) = r >= 60, rows[r % 60]
        out.setdefault((int(final), m, k), {})[e] = designed(int(final), m, k, e)
    return out


# Records whose values the built-in voice fixes (prosody.check() holds
# them); a final record stands for the three ending classes.
FIXED_RECORDS = (0, 5, 20, 40, 4, 9, 13, 60, 65, 79)


def library_scale(value=50):
    """Contour values per semitone of the library's own mapping (pitch =
    (v * gain / 64 + scaled base) * level + base - scaled base, in Hz) at
    the middle of the value range and the level of a breath group's second
    phrase (the declination)."""
    level = prosody.DECLINATION / 1024
    hz = (prosody.BASE - prosody.SCALED_BASE
          + level * (prosody.SCALED_BASE + prosody.GAIN / 64 * value))
    return hz * np.log(2) / 12 / (prosody.GAIN / 64 * level)


def fit_scale(sh):
    """Contour values per semitone: the least-squares slope of the fixed
    records' values, about their mean over the phrase's morae, against the
    measured shape."""
    num = den = 0.0
    for (final, m, k), recs in fixed_patterns().items():
        if (final, m, k) not in sh:
            continue
        f = sh[(final, m, k)]
        for e, vals in recs.items():
            c = np.mean(vals[:m])
            ys = list(np.array(vals[:m]) - c)
            gs = list(f["shape"])
            if not final and e in f["next"]:
                ys.append(vals[m] - c)
                gs.append(f["next"][e][0])
            num += float(np.dot(ys, gs))
            den += float(np.dot(gs, gs))
    return num / den


def keeps_shape(final, m, k, vals):
    """The designed model's qualitative shape: an unaccented phrase rises
    from its first mora and stays above it; an accented one peaks at its
    nucleus and falls after it; a final phrase does not rise on its last
    mora and ends below its peak."""
    if k == 0:
        if any(v < vals[0] for v in vals[1:]):
            return False
    elif max(vals) > vals[k - 1] or (k < len(vals) and vals[k] >= vals[k - 1]):
        return False
    if final:
        return vals[-1] < max(vals) and (m < 2 or vals[-1] <= vals[-2])
    return True


def fitted_tables(found, report=False, agreeing=False):
    """NON_FINAL and FINAL tables in prosody's form, fitted where the
    training speech has enough phrases of a pattern, and the scale."""
    sh = shapes(found, agreeing)
    b = library_scale()
    fixed = fixed_patterns()
    non_final, final = {}, {}
    notes = []
    # A fitted pattern that loses the designed shape (mostly where the
    # tracker reads a phrase-final creaky vowel) keeps the designed values.
    for (m, k), (vals, nxt) in prosody.NON_FINAL.items():
        base, nxt = list(vals), list(nxt)
        f = sh.get((0, m, k))
        if (0, m, k) in fixed or f is None or f["count"] < MIN_PHRASES:
            new = base
        else:
            c = np.mean(base)
            new = [int(round(c + b * g)) for g in f["shape"]]
        c = np.mean(new)
        for e in range(3):
            if (0, m, k) in fixed and e in fixed[(0, m, k)]:
                continue
            if f is not None and f["next"].get(e, (0, 0))[1] >= MIN_PHRASES:
                nxt[e] = int(round(c + b * f["next"][e][0]))
        ok = all(keeps_shape(0, m, k, new + [x]) for x in nxt)
        if not ok:
            notes.append("non-final %s: fitted %s %s breaks the shape"
                         % ((m, k), new, nxt))
            new, nxt = base, list(prosody.NON_FINAL[(m, k)][1])
        non_final[(m, k)] = (clamp(new), tuple(clamp(nxt)))
    for (m, k), vals in prosody.FINAL.items():
        f = sh.get((1, m, k))
        new = list(vals)
        if (1, m, k) not in fixed and f is not None and f["count"] >= MIN_PHRASES:
            c = np.mean(vals)
            new = [int(round(c + b * g)) for g in f["shape"]]
            if not keeps_shape(1, m, k, new):
                notes.append("final %s: fitted %s breaks the shape"
                             % ((m, k), new))
                new = list(vals)
        final[(m, k)] = clamp(new)
    if report:
        print("scale: %.2f contour values per semitone (fixed records' "
              "fit %.2f)" % (b, fit_scale(sh)))
        for n in notes:
            print(n)
    return non_final, final, b


def clamp(vals):
    return [max(0, min(127, int(v))) for v in vals]


def prosody_json(items, report=False, agreeing=False):
    """The prosody block with contour records fitted to the items."""
    non_final, final, _ = fitted_tables(measure(items), report, agreeing)
    return prosody.prosody_json(non_final, final)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    ap.add_argument("--report", action="store_true")
    args = ap.parse_args()
    items = training_set.load_training(args.cache, ("train",))
    found = measure(items)
    non_final, final, _ = fitted_tables(found, args.report)
    for key in prosody.NON_FINAL:
        if non_final[key] != prosody.NON_FINAL[key]:
            print("non-final", key, prosody.NON_FINAL[key], "->", non_final[key])
    for key in prosody.FINAL:
        if final[key] != prosody.FINAL[key]:
            print("final", key, prosody.FINAL[key], "->", final[key])


if __name__ == "__main__":
    main()

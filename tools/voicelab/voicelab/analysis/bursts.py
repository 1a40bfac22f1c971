"""Burst waveforms cut from the plosive releases of the training speech.

For each burst of the voice, the labelled stop segments of its class are
searched for the release: the first 2 ms window, after the first third of
the segment, whose high-passed energy (first difference) reaches a third
of the segment's largest.  80 samples are cut from 4 samples before it,
faded out over the last 8 like the generator's bursts, and among all cuts
the one whose log spectrum lies nearest the class mean (a medoid: a real
release, not an average that would cancel its noise) is kept, scaled to
the generator's peak for that burst so that the units' burst gains keep
their meaning.

Segments that an aligner placed (screened=True) are not all where the
stop is: a cut can land in the vowel before or after it, and the more
lines, the more such cuts there are to pull the class mean towards a
vowel.  There a release must follow a closure: only the cuts whose energy
over the LENGTH samples after the release, against the LENGTH before it,
is at least the class median take part, their log spectra are compared
without their level (the cut is scaled to the peak anyway), and the one
nearest the others by its median distance is kept.
"""

import numpy as np

from voicelab.analysis import dsp
from voicelab.analysis import excitation

LENGTH = excitation.BURST_LEN
WINDOW = 16
PRE = 4
MIN_CUTS = 3

FRONT = set("ieIE")


def _class(phone, vowel):
    if phone in ("k", "ky"):
        return "k_front" if (phone == "ky" or vowel in FRONT) else "k_back"
    return {"t": "t", "p": "p", "py": "p", "b": "b", "by": "b", "d": "d",
            "g": "g", "gy": "g", "ts": "ts", "ch": "ch"}.get(phone)


def _release(x, a, b):
    d = np.diff(x[a:b])
    n = len(d) // WINDOW
    if n < 3:
        return None
    e = np.square(d[:n * WINDOW]).reshape(n, WINDOW).sum(axis=1)
    first = n // 3
    if e[first:].max() <= 0:
        return None
    hit = np.nonzero(e[first:] >= e[first:].max() / 3)[0]
    return a + (first + hit[0]) * WINDOW - PRE


def closure_contrast(x, r):
    """Energy of the LENGTH samples from r over the LENGTH before r: well
    above 1 for a release after a closure, about 1 inside a vowel."""
    before = np.square(x[max(0, r - LENGTH):r]).sum()
    return float(np.square(x[r:r + LENGTH]).sum() / (before + 1.0))


def cuts(items, contrasts=None):
    """Burst name -> list of 80-sample cuts (floats); contrasts, a dict,
    gets burst name -> their closure contrasts, in the same order."""
    out = {}
    fade = np.minimum(1.0, (LENGTH - np.arange(LENGTH)) / 8.0)
    for it in items:
        x = dsp.read_wav(it["wav"]).astype(float)
        ph = it["phones"]
        for k in range(len(ph) - 1):
            s, e, p = ph[k]
            name = _class(p, ph[k + 1][2])
            if name is None:
                continue
            r = _release(x, int(s * dsp.FS), int(e * dsp.FS))
            if r is None or r < 0 or r + LENGTH > len(x):
                continue
            c = x[r:r + LENGTH] * fade
            if np.max(np.abs(c)) > 0:
                out.setdefault(name, []).append(c)
                if contrasts is not None:
                    contrasts.setdefault(name, []).append(
                        closure_contrast(x, r))
    return out


def medoid(cs):
    logSpectra = np.array([np.log(np.abs(np.fft.rfft(c, 256)) + 1e-3) for c in cs])
    mean = logSpectra.mean(axis=0)
    return cs[int(np.argmin(np.square(logSpectra - mean).sum(axis=1)))]


def screened_medoid(cs, contrasts):
    """The cut of cs nearest the others, by the median distance of their
    level-free log spectra, among those whose closure contrast is at least
    the median."""
    keep = np.asarray(contrasts) >= np.median(contrasts)
    kept = [c for c, k in zip(cs, keep) if k]
    spectra = np.array([np.log(np.abs(np.fft.rfft(c, 256)) + 1e-3)
                        for c in kept])
    spectra -= spectra.mean(axis=1, keepdims=True)
    d = np.sqrt(np.square(spectra[:, None, :] - spectra[None, :, :]).sum(axis=2))
    return kept[int(np.argmin(np.median(d, axis=1)))]


def burst_tables(items, report=False, screened=False):
    """The voice's burst tables, one per generator burst, in its order;
    screened: the stop segments come from an aligner (see above)."""
    contrasts = {}
    found = cuts(items, contrasts)
    template = excitation.burst_tables()
    out = []
    for (name, _, _, peak), old in zip(excitation.BURSTS, template):
        cs = found.get(name, [])
        if len(cs) < MIN_CUTS:
            out.append(old)
            if report:
                print("burst %-7s template (%d cuts)" % (name, len(cs)))
            continue
        c = screened_medoid(cs, contrasts[name]) if screened else medoid(cs)
        c = c * peak / np.max(np.abs(c))
        out.append([int(round(v)) for v in c])
        if report:
            print("burst %-7s from %d releases" % (name, len(cs)))
    return out


# Voiceless plosive classes of the voice and their reference phones.
VOT_PHONES = {25: ("k",), 26: ("ky", "k"), 35: ("t",), 37: ("t",),
              31: ("p",), 32: ("py", "p")}
MIN_VOT = 48


def voice_onset_times(items):
    """(phone, vowel) -> median samples from the release to the vowel's
    start, over the training speech's voiceless plosives."""
    found = {}
    for it in items:
        x = dsp.read_wav(it["wav"]).astype(float)
        ph = it["phones"]
        for k in range(1, len(ph) - 1):
            s, e, p = ph[k]
            v = ph[k + 1][2]
            if p not in ("k", "ky", "t", "p", "py") or v not in "aiueo":
                continue
            r = _release(x, int(s * dsp.FS), int(e * dsp.FS))
            if r is not None:
                found.setdefault((p, v), []).append(e * dsp.FS - r)
    return {k: float(np.median(v)) for k, v in found.items()
            if len(v) >= MIN_CUTS}


def vot_for(table, cc, vowel):
    """The measured voice onset time for a plosive class before a vowel
    letter, from its own phone or the plain one, or None."""
    for p in VOT_PHONES[cc]:
        if (p, vowel) in table:
            return max(MIN_VOT, int(round(table[(p, vowel)])))
    return None


def closure_times(items):
    """Plosive class group ("k", "t", "p", "ch", "ts") -> median samples
    from the stop label's start (the end of the sound before) to the
    release, over stops after a vowel."""
    found = {}
    for it in items:
        x = dsp.read_wav(it["wav"]).astype(float)
        ph = it["phones"]
        for k in range(1, len(ph) - 1):
            s, e, p = ph[k]
            group = {"ky": "k", "py": "p"}.get(p, p)
            if group not in ("k", "t", "p", "ch", "ts"):
                continue
            if ph[k - 1][2] not in "aiueoN":
                continue
            r = _release(x, int(s * dsp.FS), int(e * dsp.FS))
            if r is not None:
                found.setdefault(group, []).append(r - s * dsp.FS)
    return {k: float(np.median(v)) for k, v in found.items()
            if len(v) >= MIN_CUTS}

"""Spectral sets from the labelled reference speech.

Each set of the voice is the 8th-order LPC envelope of a class of labelled
segments of the training corpus (a vowel's middle half, a nasal murmur, a
fricative's noise, the first 30 ms of vowels after a place of articulation,
...): the autocorrelations of all its 25 ms frames, each normalised to unit
energy, are summed, lag-windowed and solved, and the polynomial becomes LSP
cosines in Q15.  The speech is pre-emphasised first with the factor the
synthesizer's source is shaped for: the sets then hold the resonances, and
the falling tilt of the voice is left to the pulse.
"""

import numpy as np

from voicelab.analysis import dsp

ORDER = 8
PREEMPHASIS = 0.97
LAG_WINDOW_HZ = 20.0      # Gaussian lag window: widens peaks by about this

VOWELS = "aiueo"
PALATAL = {"ky", "gy", "ny", "hy", "my", "ry", "by", "py", "sh", "ch", "j",
           "y"}


def _after(phones, k):
    return phones[k + 1][2] if k + 1 < len(phones) else "sil"


def _before(phones, k):
    return phones[k - 1][2] if k > 0 else "sil"


def _middle(a, b, frac):
    q = (b - a) * (1 - frac) / 2
    return a + q, b - q


def _vowel_start(a, b, length=0.03):
    return a, min(b, a + length)


# Set name -> a test on (phones, index) that returns the time span to
# analyse, or None.
def _selector(name):
    def vowel(v):
        def f(ph, k):
            s, e, p = ph[k]
            if p != v or e - s < 0.05:
                return None
            if v == "u" and _before(ph, k) in ("s", "ts", "z"):
                return None
            return _middle(s, e, 0.5)
        return f

    def phone(names, frac=0.6, follow=None):
        def f(ph, k):
            s, e, p = ph[k]
            if p not in names or e - s < 0.03:
                return None
            if follow is not None and _after(ph, k) not in follow:
                return None
            return _middle(s, e, frac)
        return f

    def onset(prev, vowels=VOWELS):
        def f(ph, k):
            s, e, p = ph[k]
            if p not in vowels or _before(ph, k) not in prev:
                return None
            return _vowel_start(s, e)
        return f

    def release(names):
        def f(ph, k):
            s, e, p = ph[k]
            if p not in names:
                return None
            return s + 0.6 * (e - s), e
        return f

    def closure(names):
        def f(ph, k):
            s, e, p = ph[k]
            if p not in names:
                return None
            return s, s + 0.5 * (e - s)
        return f

    def devoiced(v):
        def f(ph, k):
            s, e, p = ph[k]
            return (s, e) if p == v and e - s >= 0.03 else None
        return f

    def u_fronted(ph, k):
        s, e, p = ph[k]
        if p == "u" and _before(ph, k) in ("s", "ts", "z") and e - s >= 0.04:
            return _middle(s, e, 0.5)
        return None

    def any_vowel(ph, k):
        s, e, p = ph[k]
        return _middle(s, e, 0.3) if p in VOWELS and e - s >= 0.05 else None

    table = {
        "a": vowel("a"), "i": vowel("i"), "u": vowel("u"), "e": vowel("e"),
        "o": vowel("o"),
        "N": phone({"N"}), "m": phone({"m"}), "n": phone({"n"}),
        "ng": phone({"N"}, follow={"k", "g", "ky", "gy"}),
        "ny": phone({"ny"}),
        "r": phone({"r"}), "w": phone({"w"}), "y": phone({"y"}),
        "s": phone({"s"}), "sh": phone({"sh"}), "c": phone({"ch", "ts"}),
        "f": phone({"f"}), "z": phone({"z"}), "j": phone({"j"}),
        "vb": closure({"b", "d", "g"}),
        "lab": onset({"p", "b", "m"}), "alv": onset({"t", "d", "n"}),
        "velf": onset({"k", "g"}, "ie"), "velb": onset({"k", "g"}, "aou"),
        "wi": devoiced("I"), "wu": devoiced("U"),
        "schwa": any_vowel, "uf": u_fronted,
        "ta": release({"t"}), "pa": release({"p"}),
        "pal": onset(PALATAL),
    }
    return table[name]


def preemphasise(x, k=PREEMPHASIS):
    return np.append(x[0], x[1:] - k * x[:-1])


NFFT = 512               # power spectra of the frames; the lags up to ORDER
                          # are the same as the linear autocorrelation's
PULSE_FLAT_BELOW = 150.0  # Hz: the source weight is held flat outside
PULSE_FLAT_ABOVE = 3400.0  # these, where the pulse has almost no energy


def source_weight(pulse, strength=1.0, k=PREEMPHASIS):
    """Spectral weight (NFFT // 2 + 1 bins, mean 1) that takes the pulse's
    own shape out of pre-emphasised speech: the inverse of the power of the
    pulse (read at one of its phases) times the pre-emphasis.  The synthetic
    pulse is a short glottal flow derivative whose spectrum rises up to
    about 500 Hz; without the weight a set keeps the reference's F1 and the
    output's F1 is pulled towards that source peak.  strength scales the
    weight in dB (1 takes the whole shape out)."""
    from voicelab.analysis import excitation
    x = np.asarray(pulse, dtype=float)[::excitation.OVERSAMPLE]
    f = np.fft.rfftfreq(NFFT, 1.0 / dsp.FS)
    w = 2 * np.pi * f / dsp.FS
    power = np.abs(np.fft.rfft(x, NFFT)) ** 2 * np.abs(1 - k * np.exp(-1j * w)) ** 2
    lo = np.searchsorted(f, PULSE_FLAT_BELOW)
    hi = np.searchsorted(f, PULSE_FLAT_ABOVE)
    power[:lo] = power[lo]
    power[hi:] = power[hi]
    weight = power ** -strength
    return weight / weight.mean()


def pooled_spectrum(spans):
    """Sum of the unit-energy power spectra (NFFT // 2 + 1 bins) of the
    25 ms frames of the (signal, first, end sample) spans, and the number
    of frames."""
    spectrum = np.zeros(NFFT // 2 + 1)
    frames = 0
    for x, a, b in spans:
        seg = x[max(0, a - dsp.WIN // 2):b + dsp.WIN // 2]
        if len(seg) < dsp.WIN:
            continue
        for fr in dsp.frames(seg, 40):
            p = np.abs(np.fft.rfft(fr, NFFT)) ** 2
            e = fr @ fr
            if e > 1e3:
                spectrum += p / e
                frames += 1
    return spectrum, frames


def pooled_autocorrelation(spans, weight=None):
    """Sum of the unit-energy autocorrelations (lags 0 to ORDER) of the
    25 ms frames of the spans (pooled_spectrum); with a spectral weight
    (source_weight) the pooled power spectrum is weighted first."""
    spectrum, frames = pooled_spectrum(spans)
    if weight is not None:
        spectrum = spectrum * weight
    r = np.fft.irfft(spectrum, NFFT)[:ORDER + 1]
    return r, frames


def lpc_from_autocorrelation(r):
    lag = np.arange(ORDER + 1)
    r = r * np.exp(-0.5 * (2 * np.pi * LAG_WINDOW_HZ * lag / dsp.FS) ** 2)
    r[0] *= 1.0001
    return dsp.levinson(r, ORDER)


def spans_by_rule(items, signals, rule):
    """The (signal, start, end) sample spans that `rule(phones, k)` picks,
    as (start, end) seconds or None, over every phone of every item."""
    spans = []
    for it, x in zip(items, signals):
        ph = it["phones"]
        for k in range(len(ph)):
            t = rule(ph, k)
            if t is not None:
                spans.append((x, int(t[0] * dsp.FS), int(t[1] * dsp.FS)))
    return spans


def collect_spans(items, signals, name):
    return spans_by_rule(items, signals, _selector(name))


def analyse_set(items, signals, name, weight=None):
    """The LPC polynomial of one set and the number of frames behind it."""
    r, n = pooled_autocorrelation(collect_spans(items, signals, name), weight)
    if n == 0:
        return None, 0
    return lpc_from_autocorrelation(r), n


def load_signals(items, preemphasis=PREEMPHASIS):
    return [preemphasise(dsp.read_wav(it["wav"]), preemphasis)
            for it in items]

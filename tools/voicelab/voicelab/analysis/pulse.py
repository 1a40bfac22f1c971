"""The pitch pulse derived from the training speech.

The spectral sets are 8th-order envelopes of pre-emphasised speech, and the
synthesizer applies no de-emphasis after its filters, so the pulse has to
carry everything the sets leave out: the de-emphasis 1 / (1 - k z^-1) and
whatever the order-8 envelopes do not explain of the vowels' spectra.  Both
are measured here on the labelled vowel middles of the training items:

- the residual power: for each vowel set the pooled unit-energy power
  spectrum of its frames (pre-emphasised, as analysis/analysis.py pools them) times
  the power of the set's own inverse filter |A|^2, normalised to mean 1 and
  averaged over the five vowels, then smoothed by keeping its first
  SMOOTH_QUEFRENCY cepstral coefficients;
- the pulse's magnitude: the square root of that power over the
  pre-emphasis |1 - k e^-jw|^2, rolled off above BAND_EDGE Hz and towards
  0 below LOW_CORNER Hz (sin^2 of the frequency over the corner).

The low corner is a measured choice.  The reference speaker's pitch lies
about 9 semitones below our voices', so below about 500 Hz its spectrum is
made of its first harmonics, where ours has its first one or two; with the
de-emphasis boost kept down to 150 Hz the output's first harmonic is strong
enough to pull the measured F1 of e 16 to 20 % below the reference's (see
README.md for the figures by corner).

The reference speech is HMM vocoder speech: its residual after inverse
filtering is close to a train of single impulses (a pulse per period with
the de-emphasis decay behind it), so the waveform is taken as the minimum
phase pulse of that magnitude, built directly at the table's 64 kHz rate
with almost nothing above 4 kHz, so that reading it at any of its eight
phases gives an 8000 Hz pulse without aliasing.  `kind` "tilt" leaves the
residual out (the de-emphasis alone), "gci" averages the de-emphasised
residual over the detected pulse instants instead (the measured phase; see
README.md for the figures of each).

The table is scaled so that the set levels come out about LEVEL_SCALE times
those of the generator's pulse: larger levels keep more steps in the
truncated gains (level x weight / 4096) of quiet rows.
"""

import numpy as np
from scipy.signal import find_peaks, firwin, lfilter

from voicelab.analysis import analysis
from voicelab.analysis import dsp
from voicelab.analysis import excitation

VOWEL_SETS = "aiueo"
SMOOTH_QUEFRENCY = 16     # cepstral coefficients kept of the residual power
LOW_CORNER = 500.0        # Hz: the magnitude rises from 0 at DC up to this
BAND_EDGE = (3400.0, 3900.0)   # Hz: cosine roll-off to the floor
FLOOR = 1e-4              # magnitude above the band edge, relative
TAIL = 10                 # output samples faded out at the table's end
LEVEL_SCALE = 2.0
NFFT64 = 16384            # FFT size at the table's rate

RATE = dsp.FS * excitation.OVERSAMPLE


def residual_power(items, signals):
    """Smoothed mean residual power of the vowel sets (analysis.NFFT // 2
    + 1 bins at 8000 Hz, mean 1)."""
    total = np.zeros(analysis.NFFT // 2 + 1)
    for name in VOWEL_SETS:
        spans = analysis.collect_spans(items, signals, name)
        spectrum, frames = analysis.pooled_spectrum(spans)
        assert frames > 0, name
        r = np.fft.irfft(spectrum, analysis.NFFT)[:analysis.ORDER + 1]
        a = analysis.lpc_from_autocorrelation(r)
        power = spectrum * np.abs(np.fft.rfft(a, analysis.NFFT)) ** 2
        total += power / power.mean()
    c = np.fft.irfft(np.log(total / len(VOWEL_SETS)), analysis.NFFT)
    c[SMOOTH_QUEFRENCY:analysis.NFFT - SMOOTH_QUEFRENCY + 1] = 0
    smooth = np.exp(np.fft.rfft(c, analysis.NFFT).real)
    return smooth / smooth.mean()


def target_magnitude(power, k=analysis.PREEMPHASIS):
    """The pulse's magnitude on the 64 kHz grid of NFFT64 // 2 + 1 bins,
    from a residual power on the 8000 Hz grid of analysis.NFFT."""
    f = np.fft.rfftfreq(NFFT64, 1.0 / RATE)
    f8 = np.fft.rfftfreq(analysis.NFFT, 1.0 / dsp.FS)
    w = 2 * np.pi * np.minimum(f, dsp.FS / 2) / dsp.FS
    mag = np.sqrt(np.interp(f, f8, power)) / np.abs(1 - k * np.exp(-1j * w))
    low = np.clip(f / LOW_CORNER, 0, 1)
    mag *= np.sin(0.5 * np.pi * low) ** 2
    lo, hi = BAND_EDGE
    edge = np.clip((f - lo) / (hi - lo), 0, 1)
    mag *= 0.5 * (1 + np.cos(np.pi * edge))
    mag /= mag.max()
    return np.maximum(mag, FLOOR)


def minimum_phase(mag):
    """The minimum-phase impulse response (NFFT64 samples) of a magnitude
    on the rfft grid, by folding the real cepstrum."""
    c = np.fft.irfft(np.log(mag), NFFT64)
    fold = np.zeros(NFFT64)
    fold[0] = c[0]
    fold[1:NFFT64 // 2] = 2 * c[1:NFFT64 // 2]
    fold[NFFT64 // 2] = c[NFFT64 // 2]
    return np.fft.irfft(np.exp(np.fft.rfft(fold)), NFFT64)


def gci_average(items, signals, k=analysis.PREEMPHASIS, length=48):
    """The de-emphasised residual averaged over the pulse instants of the
    vowel middles (8000 Hz, `length` samples from 2 before the instant):
    each 25 ms frame's own order-8 inverse filter on its middle 10 ms, the
    instants the residual's largest positive peaks at least 5 ms apart."""
    lead = 2
    acc = np.zeros(length)
    count = 0
    for name in VOWEL_SETS:
        for x, a, b in analysis.collect_spans(items, signals, name):
            if b - a < dsp.WIN:
                continue
            seg = x[a:b]
            e = np.zeros(len(seg))
            for s in range(0, len(seg) - dsp.WIN + 1, dsp.HOP):
                poly = dsp.lpc(seg[s:s + dsp.WIN] * np.hanning(dsp.WIN), 8)
                if poly is None:
                    continue
                lo, hi = s + 60, s + 140
                e[lo:hi] = lfilter(poly, [1.0], seg[lo - 8:hi])[8:]
            d = lfilter([1.0], [1.0, -k], e)
            peaks, _ = find_peaks(e, distance=40,
                                  height=np.percentile(np.abs(e), 95))
            for p in peaks:
                if p - lead >= 0 and p - lead + length <= len(e):
                    w = d[p - lead:p - lead + length]
                    acc += w / np.sqrt(np.mean(w * w))
                    count += 1
    assert count > 0
    acc /= count
    fade = min(length, 16)
    acc[-fade:] *= 0.5 * (1 + np.cos(np.pi * np.arange(1, fade + 1) / fade))
    return acc


def oversampled(x8):
    """An 8000 Hz pulse at the table's rate: zeros between the samples,
    then a linear-phase low-pass at 3.6 kHz (its delay removed)."""
    up = np.zeros(len(x8) * excitation.OVERSAMPLE)
    up[::excitation.OVERSAMPLE] = x8 * excitation.OVERSAMPLE
    taps = firwin(161, 3600, fs=RATE)
    return np.convolve(up, taps)[80:80 + len(up)]


def shaped_table(h):
    """The first PULSE_LEN samples of h, the last TAIL output samples
    faded out, the mean taken out with a Hann weight so that both ends
    stay at 0."""
    n = excitation.PULSE_LEN
    x = np.zeros(n)
    x[:min(n, len(h))] = h[:n]
    fade = TAIL * excitation.OVERSAMPLE
    x[-fade:] *= 0.5 * (1 + np.cos(np.pi * np.arange(1, fade + 1) / fade))
    x -= x.mean() * np.hanning(n) / np.hanning(n).mean()
    return x


def unit_rms(x):
    """The rms of the pulse read at its phase 0, the measure the scale is
    set by."""
    y = np.asarray(x, dtype=float)[::excitation.OVERSAMPLE]
    return float(np.sqrt(np.mean(y * y)))


def scaled(x, reference_table):
    """x as integers, scaled to the energy that, through the level rule,
    gives levels about LEVEL_SCALE times those of reference_table."""
    x = x * (unit_rms(reference_table) / unit_rms(x) / LEVEL_SCALE)
    return [int(round(v)) for v in x]


def speech_pulse(items, signals, kind="minphase"):
    """The pulse table (PULSE_LEN integers) derived from the training
    items; kind is "minphase", "tilt" or "gci"."""
    if kind == "gci":
        h = oversampled(gci_average(items, signals))
    else:
        power = residual_power(items, signals)
        if kind == "tilt":
            power = np.ones_like(power)
        h = minimum_phase(target_magnitude(power))
    return scaled(shaped_table(h), excitation.pulse_table())


KINDS = ("generator", "minphase", "tilt", "gci")
DEFAULT_KIND = "minphase"


def use_pulse(v, items, signals, kind=DEFAULT_KIND):
    """Puts the pulse of `kind` into the voice v ("generator" keeps the
    generator's synthetic pulse)."""
    assert kind in KINDS, kind
    if kind != "generator":
        v["pulse"] = speech_pulse(items, signals, kind)

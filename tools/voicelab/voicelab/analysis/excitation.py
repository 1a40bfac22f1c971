"""Excitation tables: the pitch pulse, the cyclic noise and the bursts.

The spectral sets hold vocal-tract resonances only, without the falling
tilt of the voice source, so the tilt lives in the pulse: the pulse is the
derivative of a smooth glottal flow pulse (about -6 dB per octave above
its corner), band-limited so that reading it at any of its eight phases
gives an alias-free 8000 Hz pulse.
"""

import numpy as np
from scipy.signal import firwin, lfilter

from voicelab.analysis import lsp

OVERSAMPLE = 8
PULSE_LEN = 600           # 75 output samples at 8x
NOISE_LEN = 1024
BURST_LEN = 80

# Glottal flow pulse (Rosenberg-type), in output samples at 8000 Hz:
# opening phase and closing phase.  A short pulse keeps high voices (up to
# about 480 Hz with the question rise) clean when four pulses overlap.
OPEN_SAMPLES = 11.0       # 1.4 ms
CLOSE_SAMPLES = 4.0       # 0.5 ms
PULSE_LEAD = 6            # output samples before the flow starts
PULSE_PEAK = 400            # magnitude of the main (closing) excitation


def pulse_table():
    fs = lsp.FS * OVERSAMPLE
    t = np.arange(PULSE_LEN, dtype=float) / OVERSAMPLE - PULSE_LEAD
    flow = np.zeros(PULSE_LEN)
    op = (t >= 0) & (t < OPEN_SAMPLES)
    flow[op] = 0.5 * (1 - np.cos(np.pi * t[op] / OPEN_SAMPLES))
    cl = (t >= OPEN_SAMPLES) & (t < OPEN_SAMPLES + CLOSE_SAMPLES)
    flow[cl] = np.cos(0.5 * np.pi * (t[cl] - OPEN_SAMPLES) / CLOSE_SAMPLES)
    deriv = np.diff(flow, prepend=0.0)
    # Band-limit to 3.6 kHz at the 64 kHz rate (linear phase, delay removed).
    taps = firwin(161, 3600, fs=fs)
    smooth = np.convolve(deriv, taps)[80:80 + PULSE_LEN]
    smooth -= smooth.mean() * np.hanning(PULSE_LEN) / np.hanning(PULSE_LEN).mean()
    smooth *= PULSE_PEAK / np.max(np.abs(smooth))
    samples = [int(round(v)) for v in smooth]
    return samples


NOISE_RMS = 300


def noise_table(seed=20261222):
    """White noise, periodic in the table length: flat magnitude and random
    phases, so that reading it cyclically has no seam."""
    rng = np.random.default_rng(seed)
    spectrum = np.zeros(NOISE_LEN // 2 + 1, dtype=complex)
    phases = rng.uniform(0, 2 * np.pi, NOISE_LEN // 2 - 1)
    spectrum[1:NOISE_LEN // 2] = np.exp(1j * phases)
    x = np.fft.irfft(spectrum, NOISE_LEN)
    x *= NOISE_RMS / np.sqrt(np.mean(x * x))
    samples = [int(round(v)) for v in x]
    assert max(abs(v) for v in samples) < 4 * NOISE_RMS
    return samples


# Bursts: a short decaying noise with a sharp onset, shaped by two or three
# broad resonances that stand for the place of release.
# name: (resonances (Hz, bandwidth Hz), decay time constant in samples, peak)
BURSTS = [
    ("p", [(900, 900), (2300, 1200)], 9.0, 2600),
    ("t", [(3500, 600), (2500, 900)], 11.0, 4200),
    ("k_back", [(1500, 300), (2600, 900)], 16.0, 4000),
    ("k_front", [(2800, 400), (3600, 700)], 16.0, 4000),
    ("b", [(700, 700), (2000, 1200)], 7.0, 1600),
    ("d", [(3300, 700), (2200, 1000)], 8.0, 2200),
    ("g", [(1600, 400), (2500, 900)], 11.0, 2200),
    ("ts", [(3700, 500), (2900, 800)], 24.0, 3600),
    ("ch", [(2900, 500), (3600, 800)], 24.0, 3600),
]
BURST_INDEX = {name: i for i, (name, _, _, _) in enumerate(BURSTS)}


def _resonator_poly(resonances):
    a = np.array([1.0])
    for freq, bw in resonances:
        r = np.exp(-np.pi * bw / lsp.FS)
        a = np.convolve(a, [1.0, -2 * r * np.cos(2 * np.pi * freq / lsp.FS), r * r])
    return a


def burst_tables(seed=7331):
    rng = np.random.default_rng(seed)
    out = []
    n = np.arange(BURST_LEN, dtype=float)
    for name, res, tau, peak in BURSTS:
        src = rng.standard_normal(BURST_LEN + 32)
        shaped = lfilter([1.0], _resonator_poly(res), src)[32:]
        shaped -= np.mean(shaped)
        env = np.exp(-n / tau) * np.minimum(1.0, (n + 1) / 2.0)
        # Fade the last samples to zero so the cut at 80 is silent.
        env *= np.minimum(1.0, (BURST_LEN - n) / 8.0)
        x = shaped * env
        x *= peak / np.max(np.abs(x))
        out.append([int(round(v)) for v in x])
    return out

"""The order-8 resynthesis (measure/resynthesis.py) on made-up signals: a vowel of
known pitch and resonances comes out at its pitch with its envelope and
level, noise comes out unvoiced; needs numpy and scipy only."""

import numpy as np
from scipy import signal

from voicelab.analysis import dsp
from voicelab.measure import resynthesis

FS = 8000


def all_pole(formants, bandwidth=120.0):
    """The predictor polynomial with one resonance pair per formant (Hz)."""
    a = np.array([1.0])
    for f in formants:
        radius = np.exp(-np.pi * bandwidth / FS)
        a = np.convolve(a, [1.0, -2 * radius * np.cos(2 * np.pi * f / FS), radius ** 2])
    return a


def envelope_db(a, gain=1.0, points=256):
    _, h = signal.freqz([gain], a, worN=points, fs=FS)
    return 20 * np.log10(np.abs(h) + 1e-12)


def vowel(f0=125.0, seconds=1.0):
    pulses = np.zeros(int(seconds * FS))
    pulses[::int(FS / f0)] = 3000.0
    return signal.lfilter([1.0], all_pole([600, 1200, 2500, 3400]), pulses)


def test_a_vowel_keeps_its_pitch_envelope_and_level():
    x = vowel()
    y = resynthesis.resynthesize(x)
    assert len(y) == len(x)
    middle = slice(FS // 4, 3 * FS // 4)
    f0 = dsp.f0_track(y[middle])
    assert np.median(f0[f0 > 0]) == np.float64(FS / 64)    # the period of 64 samples
    assert np.mean(f0 > 0) > 0.9
    level = 10 * np.log10(np.mean(y[middle] ** 2) / np.mean(x[middle] ** 2))
    assert abs(level) < 1.5, level
    # The output's order-8 envelope has the input's resonances.
    wanted = envelope_db(dsp.lpc(np.hanning(512) * x[FS // 2:FS // 2 + 512], 8))
    got = envelope_db(dsp.lpc(np.hanning(512) * y[FS // 2:FS // 2 + 512], 8))
    spread = (wanted - wanted.mean()) - (got - got.mean())
    assert np.sqrt(np.mean(spread ** 2)) < 3.0


def test_noise_comes_out_as_noise_at_its_level():
    x = np.random.default_rng(1).standard_normal(FS) * 2000.0
    y = resynthesis.resynthesize(x)
    assert np.mean(dsp.f0_track(y) > 0) < 0.1
    level = 10 * np.log10(np.mean(y ** 2) / np.mean(x ** 2))
    assert abs(level) < 1.5, level


def test_silence_stays_silent():
    assert not np.any(resynthesis.resynthesize(np.zeros(800)))

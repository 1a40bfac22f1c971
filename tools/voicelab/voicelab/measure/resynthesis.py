"""Speech analysed and resynthesised through the engine's signal model, in
floating point: an order-8 all-pole filter read every 5 ms, driven by a
pulse train at the speech's own pitch where it is voiced and by white noise
where it is not, at 8000 Hz.  What a recogniser makes of the result is the
ceiling for voices built on this model: no unit inventory, breakpoints or
fixed-point storage stand between the speech and the filter.
"""

import numpy as np
from scipy import signal

from voicelab.analysis import dsp

ORDER = 8
HOP = 40            # 5 ms
WINDOW = 200        # 25 ms, Hann
F0_WINDOW = 320     # dsp.f0_track's frame


def _centred(x, window):
    """x with half a window of zeros before it, so that frame i of
    dsp.frames is centred on sample i * HOP of x."""
    return np.concatenate([np.zeros(window // 2), x, np.zeros(window)])


def analyse(x):
    """Per 5 ms frame: the predictor polynomial (ORDER + 1 values, a[0] = 1),
    the prediction error's power per sample, and F0 in Hz (0: unvoiced)."""
    frame_count = len(x) // HOP + 1
    # No pre-emphasis: with white excitation the filter then gives the
    # frame's own level (a de-emphasis after it would lift what lies below
    # the lowest resonance, which eight poles of the emphasised speech
    # cannot hold down).
    frames = dsp.frames(_centred(x, WINDOW), HOP, WINDOW)[:frame_count]
    window_power = np.sum(np.hanning(WINDOW) ** 2)
    polynomials = np.zeros((frame_count, ORDER + 1))
    polynomials[:, 0] = 1.0
    error_power = np.zeros(frame_count)
    for i, frame in enumerate(frames):
        r = dsp.autocorrelation(frame, ORDER)
        a = dsp.lpc_of_autocorrelation(r, ORDER)
        if a is None:
            continue
        polynomials[i] = a
        error_power[i] = max(float(a @ r), 0.0) / window_power
    f0 = dsp.f0_track(_centred(x, F0_WINDOW), HOP)[:frame_count]
    f0 = np.concatenate([f0, np.zeros(frame_count - len(f0))])
    return polynomials, error_power, f0


def excitation(error_power, f0, length, rng):
    """Pulses at F0 with the frame's error power where voiced, unit-variance
    noise scaled to it where not; the pulse phase runs on across frames."""
    out = np.zeros(length)
    phase = 1.0
    for i in range(len(f0)):
        a, b = i * HOP, min(length, (i + 1) * HOP)
        if a >= length:
            break
        if f0[i] > 0:
            period = dsp.FS / f0[i]
            for n in range(a, b):
                phase += 1.0 / period
                if phase >= 1.0:
                    phase -= 1.0
                    out[n] = np.sqrt(error_power[i] * period)
        else:
            phase = 1.0
            out[a:b] = rng.standard_normal(b - a) * np.sqrt(error_power[i])
    return out


def resynthesize(x, seed=0):
    """x (8000 Hz samples) analysed and resynthesised; the same length."""
    x = np.asarray(x, dtype=np.float64)
    polynomials, error_power, f0 = analyse(x)
    source = excitation(error_power, f0, len(x), np.random.default_rng(seed))
    out = np.zeros(len(x))
    past = np.zeros(ORDER)          # the last outputs, newest first
    for i, a in enumerate(polynomials):
        start, end = i * HOP, min(len(x), (i + 1) * HOP)
        if start >= len(x):
            break
        # The filter's state is its past outputs, so that a change of
        # polynomial between frames keeps the output continuous.
        state = signal.lfiltic([1.0], a, past)
        block, _ = signal.lfilter([1.0], a, source[start:end], zi=state)
        out[start:end] = block
        history = np.concatenate([out[max(0, end - ORDER):end][::-1], np.zeros(ORDER)])
        past = history[:ORDER]
    return out

"""The burst chooser on stop segments that an aligner placed: a cut that
landed inside a vowel must not be the burst, however many there are."""

import numpy as np

from voicelab.analysis import bursts
from voicelab.analysis import dsp

VOWEL_LEN = 800
STOP_LEN = 320


def _vowel(rng):
    """A vowel-like stretch: a 150 Hz pulse train through a low resonance."""
    pulses = np.zeros(VOWEL_LEN)
    pulses[::53] = 6000.0
    out = np.zeros(VOWEL_LEN)
    for n in range(VOWEL_LEN):
        out[n] = pulses[n] + 1.6 * out[n - 1] * (n > 0) - 0.8 * out[n - 2] * (n > 1)
    return out / 4 + rng.normal(0, 20, VOWEL_LEN)


def _stop(rng):
    """A closure of near silence, then a release: a short burst of white
    noise that fades into aspiration."""
    closure = rng.normal(0, 10, 240)
    release = rng.normal(0, 3000, STOP_LEN - 240) * np.exp(-np.arange(STOP_LEN - 240) / 25)
    return np.concatenate([closure, release])


def _recording(tmp_path, true_stops, misplaced):
    """A recording of vowels and stops with its phones: true_stops "t"
    segments where the stops are, and misplaced "t" segments laid inside
    a vowel, as an aligner off by a phone would lay them."""
    rng = np.random.default_rng(5)
    x, phones, t = [], [], 0
    for k in range(true_stops + misplaced):
        v = _vowel(rng)
        if k < true_stops:
            s = _stop(rng)
            x += [v, s]
            phones += [(t, t + VOWEL_LEN, "a"), (t + VOWEL_LEN, t + VOWEL_LEN + STOP_LEN, "t")]
            t += VOWEL_LEN + STOP_LEN
        else:
            x += [v]
            phones += [(t, t + 300, "a"), (t + 300, t + 300 + STOP_LEN, "t"),
                       (t + 300 + STOP_LEN, t + VOWEL_LEN, "a")]
            t += VOWEL_LEN
    x.append(_vowel(rng))
    phones.append((t, t + VOWEL_LEN, "a"))
    path = str(tmp_path / "line.wav")
    dsp.write_wav(path, np.concatenate(x))
    return {"wav": path, "phones": [(a / dsp.FS, b / dsp.FS, p) for a, b, p in phones]}


def test_a_misplaced_stop_segment_does_not_give_the_burst(tmp_path):
    item = _recording(tmp_path, true_stops=4, misplaced=7)
    contrasts = {}
    cs = bursts.cuts([item], contrasts)["t"]
    assert len(cs) == 11
    chosen = bursts.screened_medoid(cs, contrasts["t"])
    index = next(i for i, c in enumerate(cs) if c is chosen)
    assert index < 4, "the cut inside a vowel (%d) was chosen" % index
    assert all(c > 10 for c in contrasts["t"][:4])
    assert all(c < 3 for c in contrasts["t"][4:])

"""The 32 spectral sets of the built-in voice and their levels.

Vowel formants.  F1 to F3 of the five vowels come from the averages for
women in Peterson, G. E. & Barney, H. L. (1952), "Control methods used in a
study of the vowels", JASA 24(2), 175-184, Table II, taken for the English
vowels nearest to the Japanese ones:

    P&B women (F1, F2, F3 Hz): i 310 2790 3310, I 430 2480 3070,
    E 610 2330 2990, ae 860 2050 2850, A 850 1220 2810, O 590 920 2710,
    U 470 1160 2680, u 370 950 2670, V 760 1400 2780.

    Japanese a = mean of A and V; i = i; e = mean of I and E;
    o = mean of O and U; u: F1 and F3 the mean of U and u, F2 raised to
    1500 Hz for the unrounded, centralised Japanese u (this raise is a
    design choice of this voice, not a figure of the source).

F4 and all bandwidths are design values (the source gives neither): F4
3700 Hz (3800 Hz for i), bandwidths 130, 140, 190 and 300 Hz.

Every other set (nasals, approximants, fricative noise, loci, voice bar,
whisper) is a provisional design of this voice made from commonly
described acoustic properties of the sounds, with no particular source.

The first set is fixed by the format's default voice: its cosines are
given, and from them it has broad resonances near 950, 1735 and 3560 Hz
with a low-frequency boost: a breathy, open spectrum.  It serves as the
breath of h before a, e and o and as the aspiration after p.
"""

import numpy as np

from voicelab.analysis import excitation
from voicelab.analysis import lsp
from voicelab.voice import pulse_source

FIRST_SET = [30453, 24780, 20418, 8888, 3911, -17367, -29552, -31416]

# Japanese vowel formants derived as described above (Hz).
VOWEL_FORMANTS = {
    "a": (805, 1310, 2795),
    "i": (310, 2790, 3310),
    "u": (420, 1500, 2675),
    "e": (520, 2405, 3030),
    "o": (530, 1040, 2695),
}
VOWEL_BANDWIDTHS = (130, 140, 190, 300)


def _vowel(name):
    f1, f2, f3 = VOWEL_FORMANTS[name]
    f4 = 3800 if name == "i" else 3700
    return list(zip((f1, f2, f3, f4), VOWEL_BANDWIDTHS))


# name: (resonances or None for the fixed first set,
#        pulse target rms, noise target rms) at full weight (200); the pulse
#        rms is the median over the voice's pitch range.
# A target of None means the set is not meant to be excited by that source;
# it still gets a level so that interpolation through it stays smooth.
SET_DEFS = [
    ("H", None, 2500, 1100),
    ("a", _vowel("a"), 4300, 900),
    ("i", _vowel("i"), 3400, 700),
    ("u", _vowel("u"), 3400, 700),
    ("e", _vowel("e"), 4000, 800),
    ("o", _vowel("o"), 4000, 800),
    # Nasal murmurs: a strong low resonance, weak broad upper ones.
    ("N", [(280, 100), (1100, 300), (2300, 400), (3300, 500)], 2300, 500),
    ("m", [(260, 90), (1000, 350), (2200, 450), (3300, 500)], 2200, 500),
    ("n", [(260, 90), (1600, 350), (2600, 400), (3500, 500)], 2200, 500),
    ("ng", [(270, 90), (1900, 300), (2500, 350), (3500, 500)], 2200, 500),
    ("ny", [(270, 90), (2200, 300), (2900, 350), (3600, 500)], 2200, 500),
    # Approximants.
    ("r", [(350, 120), (1500, 180), (2600, 250), (3500, 400)], 3200, 600),
    ("w", [(350, 100), (800, 120), (2400, 250), (3400, 400)], 3200, 600),
    ("y", [(300, 90), (2400, 140), (3100, 220), (3700, 350)], 3200, 600),
    # Fricative noise spectra.
    ("s", [(3700, 400), (2800, 700), (1500, 1500), (500, 2000)], 1000, 2600),
    ("sh", [(2800, 450), (3500, 600), (1800, 900), (600, 1500)], 1000, 2600),
    ("c", [(3200, 350), (2500, 500), (3700, 600), (800, 1500)], 1000, 1700),
    ("f", [(1000, 700), (2200, 900), (3300, 1000), (400, 1200)], 1000, 1000),
    ("z", [(250, 100), (3700, 500), (2800, 700), (1500, 1200)], 1300, 1500),
    ("j", [(250, 100), (2800, 500), (3500, 700), (1800, 1000)], 1300, 1500),
    # Closure murmur of b, d, g.
    ("vb", [(220, 140), (1200, 1200), (2400, 1500), (3500, 1500)], 900, 300),
    # Loci: where the formants of a vowel start after a consonant.
    ("lab", [(300, 100), (900, 130), (2200, 200), (3400, 350)], 3600, 900),
    ("alv", [(350, 100), (1800, 140), (2700, 200), (3500, 350)], 3600, 1200),
    ("velf", [(300, 100), (2200, 140), (2600, 200), (3600, 350)], 3600, 1300),
    ("velb", [(350, 100), (1300, 140), (2100, 200), (3400, 350)], 3600, 1300),
    # Whispered (devoiced) i and u.
    ("wi", [(400, 300), (2700, 300), (3300, 350), (3800, 450)], 3000, 900),
    ("wu", [(450, 250), (1500, 250), (2600, 300), (3600, 400)], 3000, 900),
    ("schwa", [(500, 100), (1500, 130), (2500, 200), (3500, 350)], 3600, 800),
    # u after s, ts, z: fronted.
    ("uf", [(400, 90), (1800, 120), (2700, 170), (3700, 300)], 3400, 700),
    # Aspiration after t and p, and the palatal locus.
    ("ta", [(500, 300), (1800, 300), (3300, 400), (3800, 500)], 2500, 1300),
    ("pa", [(600, 400), (1200, 500), (2500, 600), (3500, 700)], 2500, 1000),
    ("pal", [(330, 100), (2200, 140), (2900, 200), (3600, 350)], 3600, 900),
]
SET_INDEX = {name: i for i, (name, _, _, _) in enumerate(SET_DEFS)}
assert len(SET_DEFS) == 32 and SET_INDEX["H"] == 0

FULL_WEIGHT = 200
# Pitches at which a set's pulse level is measured: the voice's range, from
# its base up past the question rise (Hz).
CALIBRATION_F0 = tuple(range(210, 491, 14))
UNIT_GAIN = 64


def set_cosines(name):
    _, res, _, _ = SET_DEFS[SET_INDEX[name]]
    if res is None:
        return list(FIRST_SET)
    return lsp.lsf_to_q15(lsp.poly_to_lsf(lsp.formants_to_poly(res)))


# Largest output at full weight that a set's pulse level may give in the
# steady state at any pitch of the range; the rest of the 16-bit range is
# room for the swings while the filter moves between sets.  A set whose
# rms-sized level would go past it gets a lower level.
PEAK_LIMIT = 26000


def _pulse_response(q, pulse):
    """Output rms and peak for pulses at unit gain: the rms is the median
    over the pitch range, so that one pitch whose harmonic meets a narrow
    formant does not decide the level; the peak is the largest at any of
    those pitches."""
    values = []
    peak = 0
    for f0 in CALIBRATION_F0:
        src = pulse_source.PulseSource(pulse)
        src.set_period(64000 // f0)
        flt = lsp.Filter()
        flt.configure(3, q)
        ys = []
        for n in range(1600):
            y = flt.run((src.next() * UNIT_GAIN) >> 6)
            if n >= 600:
                ys.append(y)
        values.append(float(np.sqrt(np.mean(np.square(ys)))))
        peak = max(peak, max(abs(y) for y in ys))
    return float(np.median(values)), peak


def _noise_rms(q, noise):
    flt = lsp.Filter()
    flt.configure(3, q)
    ys = []
    for n in range(3072):
        y = flt.run((noise[n % len(noise)] * UNIT_GAIN) >> 6)
        if n >= 1024:
            ys.append(y)
    return float(np.sqrt(np.mean(np.square(ys))))


def levels(q, pulse, noise, pulse_target, noise_target):
    """Pulse and noise level of a set: full weight gives the target rms
    (the gain at full weight is level * 200 / 4096, scaled from unit gain),
    the pulse level held down so that the peak stays within PEAK_LIMIT."""
    rms, peak = _pulse_response(q, pulse)
    scale = UNIT_GAIN * 4096 / FULL_WEIGHT
    pulse_level = int(round(scale * pulse_target / rms))
    pulse_level = min(pulse_level, int(scale * PEAK_LIMIT / peak))
    noise_level = int(round(scale * noise_target / _noise_rms(q, noise)))
    return pulse_level, noise_level


def build_sets(pulse, noise):
    """The 32 sets with levels sized so that full weight gives the target
    pulse and noise rms."""
    sets = []
    for name, _, pulse_target, noise_target in SET_DEFS:
        q = set_cosines(name)
        lsp.check_set(q, name)
        pulse_level, noise_level = levels(q, pulse, noise, pulse_target, noise_target)
        assert 0 < pulse_level < 32768 and 0 < noise_level < 32768, name
        sets.append({"name": name, "lsp": q, "pulse_level": pulse_level,
                     "noise_level": noise_level, "spare": [0, 0, 0, 0]})
    assert sets[0]["lsp"] == FIRST_SET
    return sets


def check_interpolations(sets):
    """Every pair of sets, at a few interpolation weights, must convert
    without overflow to a stable filter."""
    for a in sets:
        for b in sets:
            for w in (32, 64, 96):
                q = lsp.interpolate_q15(a["lsp"], b["lsp"], w)
                lsp.check_set(q, a["name"] + "/" + b["name"])


if __name__ == "__main__":
    p = excitation.pulse_table()
    z = excitation.noise_table()
    for s in build_sets(p, z):
        print(s["name"], s["lsp"], s["pulse_level"], s["noise_level"])

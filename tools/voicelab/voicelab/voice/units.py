"""Synthesis units of the built-in voice: their breakpoints and selectors.

A mora is played as a transition unit (from the previous vowel or silence
into the mora's consonant) and a steady unit (the consonant's release and
the vowel).  Transitions carry vowel offsets, closures and the onset of
frication; steady units carry bursts, aspiration, frication, formant
transitions from the consonant's locus and the vowel.  Everything is on the
voiced path: pulse weight for voicing, noise weight for aspiration and
frication, shaped by the row's spectral set.

Rules every unit keeps, because of how tracks are built from one unit to
the next:
  - its first row is a voiced row whose selector is a set index or OFF:
    the previous unit may copy that byte as its closing spectrum;
  - steady units end their voiced rows exactly at their duration, begin
    with a set index and use only the markers NOBP and OFF;
  - KEEP and NEXT occur only in transition units.
Entry 0 (key 0, 0) is the silence of a geminate and also the unit that
closes every breath group's last unit, so its first row is silent.
"""

from voicelab.analysis import excitation
from voicelab.corpus import symbols
from voicelab.voice import voice_sets

KEEP, NEXT, NOBP, OFF = 252, 253, 254, 255

# The timings (samples at 8000 Hz) and weights (0 to 255) of the templates,
# by name.  These are the designed values; the voice lab fits them to the
# reference speech (fit/templates.py); timing() gives the full set of values
# that the template functions take as t.
DESIGNED = {
    # steady vowel part by vowel, formant transition included
    "part_a": 500, "part_i": 440, "part_u": 420, "part_e": 470, "part_o": 480,
    "onset_vowel": 160,        # vowel after silence or a devoiced mora
    "vv_turn": 320,            # vowel after vowel: where the second is reached
    "vv_extra": 160,
    "long_extra": 120,         # long vowel: added to the vowel part
    "onset_nasal": 560,        # moraic nasal after silence
    # vowel into the moraic nasal, by the nasal's place (n, N, m)
    "vowel_nasal_n": 560, "vowel_nasal_turn_n": 120,
    "vowel_nasal_N": 560, "vowel_nasal_turn_N": 120,
    "vowel_nasal_m": 560, "vowel_nasal_turn_m": 120,
    "nasal_nasal": 520,
    "nasal_vowel": 80, "nasal_vowel_turn": 160,
    "geminate_fric": 560, "geminate_fric_noise": 190,
    # palatalised consonants: through y into the vowel, by the consonant's
    # manner (voiceless stop, voiced stop, other)
    "glide_y_p": 70, "glide_v_p": 190, "glide_y_b": 70, "glide_v_b": 190,
    "glide_y_n": 70, "glide_v_n": 190,
    "glide_y_weight": 170, "locus_glide": 130,
    "vot_k": 240, "vot_t": 180, "vot_p": 160, "vot_high": 40,
    "asp_start": 150, "asp_end": 80, "asp_tail": 64,
    "burst_k": 64, "burst_t": 64, "burst_p": 64, "burst_voiced": 48,
    "burst_affricate": 64,
    "nasal_hold": 50, "nasal_glide": 200,
    "flap_hold": 40, "flap_glide": 140,
    "semivowel_glide": 220,
    "h_breath": 240, "h_weight": 150, "h_weight_end": 110,
    "fric_s": 320, "fric_sh": 320, "fric_f": 280,
    "noise_s": 200, "noise_sh": 200, "noise_f": 200,
    "vfric": 240, "vfric_pulse": 140, "vfric_noise": 140,
    "affricate": 240, "affricate_noise": 180,
    "devoiced_stop": 480, "devoiced_fric": 560, "devoiced_other": 480,
    "to_silence": 400, "to_silence_fade": 200, "to_silence_off": 320,
    # closure before a voiceless stop or affricate, by its place
    "closure_k": 360, "closure_t": 360, "closure_p": 360, "closure_c": 360,
    "closure_off": 72,
    "fric_in": 280, "h_in": 240, "vfric_in": 260, "vclosure_in": 280,
    "nasal_in": 300, "nasal_g_in": 300, "flap_in": 200, "semivowel_in": 200,
    "silence_gem": 480,
}


def timing(values=None):
    """The template values that units are built with: the designed ones,
    with values (names of DESIGNED, the fitted ones) in their place."""
    values = values or {}
    unknown = set(values) - set(DESIGNED)
    assert not unknown, unknown
    t = dict(DESIGNED)
    t.update({k: int(v) for k, v in values.items()})
    return t


VOWEL_SET = {1: "a", 2: "i", 3: "u", 4: "e", 5: "o"}
# Moraic nasal by its vowel class: 7 before alveolars, 8 elsewhere (the
# uvular / velar default), 9 before labials.
NASAL_SET = {7: "n", 8: "N", 9: "m"}
FULL = 200
# A noise weight of 1 gives a gain of 0 with every set's noise level below
# 4096, but keeps the voiced filter running: at the end of a fade it lets
# the filter ring down instead of freezing its last outputs, which would
# sound again when the filter is next switched on.
RING = 1

# Consonant classes.
LABIAL = {14, 15, 27, 28, 31, 32}
ALVEOLAR = {10, 11, 17, 18, 24, 29, 30, 33, 34, 35, 36, 37, 40}
VOICELESS_STOP = {25, 26, 35, 37, 31, 32}
VOICED_STOP = {14, 15, 17, 18, 20, 21}
NASAL_CONS = {27: "m", 28: "m", 29: "n", 30: "ny"}
AFFRICATE = {16: "sh", 36: "s"}            # frication set after the burst
FRICATIVE = {11: "s", 10: "sh", 19: "f"}
VOICED_FRICATIVE = {40: "z", 24: "j"}
PALATALISED = {15, 18, 21, 23, 26, 28, 30, 32, 34, 37}


def _vowel(vc, cc=None):
    """Set of vowel class vc, u fronted after s, ts and z."""
    if vc == 3 and cc in (11, 36, 40, 18):
        return "uf"
    return VOWEL_SET[vc]


def _front(vc):
    return vc in (2, 4)


def _part(vc, t):
    """Steady vowel part (samples) of vowel class vc, formant transition
    included."""
    return t["part_" + VOWEL_SET[vc]]


class Unit:
    def __init__(self, key, duration, voiced, unvoiced=(), burst=None,
                 kind=""):
        for part in (voiced, unvoiced):
            times = [r[0] for r in part]
            assert times == sorted(times) and \
                all(0 <= t <= duration for t in times), (key, times, duration)
        self.key = key
        self.duration = duration
        self.voiced = [tuple(r) for r in voiced]       # (t, pulse, noise, sel)
        self.unvoiced = [tuple(r) for r in unvoiced]   # (t, noise, sel)
        self.burst = burst                             # (t, gain, name)
        self.kind = kind

    def rows(self):
        """Breakpoint rows [time, byte 2, byte 3] in table order."""
        out = [[t, p, n] for t, p, n, _ in self.voiced]
        out += [[t, w, 0] for t, w, _ in self.unvoiced]
        if self.burst:
            out.append([self.burst[0], self.burst[1], 0])
        return out

    def selectors(self):
        def code(s):
            return s if isinstance(s, int) else voice_sets.SET_INDEX[s]
        out = [code(s) for _, _, _, s in self.voiced]
        out += [code(s) for _, _, s in self.unvoiced]
        if self.burst:
            out.append(excitation.BURST_INDEX[self.burst[2]])
        return out


# ---------------------------------------------------------------------------
# Steady units.

def _locus(cc, vc):
    """Set where the formants start after consonant class cc (a
    palatalised consonant starts at its plain place and glides through y)."""
    plain = symbols.PALATAL_FOLD.get(cc, cc)
    if plain in (10, 16, 24):
        return "pal"
    if plain in LABIAL or plain == 19:
        return "lab"
    if plain in (25, 20):
        return "velf" if (_front(vc) or plain != cc) else "velb"
    return "alv"


def _glide(cc, vc, t0, t):
    """Rows from time t0 into the vowel: through y for palatalised
    consonants, straight from the locus otherwise."""
    v = _vowel(vc, cc)
    if cc in PALATALISED and vc != 2:
        m = _glide_manner(cc)
        return [(t0 + t["glide_y_" + m], t["glide_y_weight"], 0, "y"),
                (t0 + t["glide_v_" + m], FULL, 0, v)]
    return [(t0 + t["locus_glide"], FULL, 0, v)]


def _glide_manner(cc):
    """Which glide timings a palatalised consonant takes: p (voiceless
    stop), b (voiced stop) or n (nasal, h)."""
    if cc in VOICELESS_STOP:
        return "p"
    if cc in VOICED_STOP:
        return "b"
    return "n"


def _closure_place(cc):
    """Which closure timing a voiceless stop or affricate takes."""
    if cc in (25, 26):
        return "k"
    if cc in (35, 37):
        return "t"
    if cc in (31, 32):
        return "p"
    return "c"


# Voiceless plosives: (aspiration set, aspiration samples, burst).
def _stop_params(cc, vc, t):
    front = _front(vc) or cc == 26
    if cc in (25, 26):
        out = ("velf" if front else "velb"), t["vot_k"], ("k_front" if front else "k_back")
    elif cc in (35, 37):
        out = "ta", t["vot_t"], "t"
    else:
        out = "pa", t["vot_p"], "p"
    # Voice onset times measured per consonant and vowel replace the
    # place's one where a builder gives them (build/large.py --measured-vot).
    vot = t.get("measured_vot", {}).get((cc, vc))
    return out if vot is None else (out[0], vot, out[2])


def _burst_gain(name, t):
    return t["burst_" + name[0]]


def steady_unit(key, t):
    first, second = key
    if key == (0, 0):
        # Geminate silence; also the unit after every breath group's end.
        d = t["silence_gem"]
        return Unit(key, d, [(0, 0, 0, "schwa"), (d, 0, 0, OFF)],
                    kind="silence")
    if first == 0:
        if second == 6:
            d = t["onset_nasal"]
            return Unit(key, d, [(0, 0, 0, "N"), (64, 150, 0, NOBP),
                                 (d, 170, 0, "N")], kind="onset nasal")
        d = t["onset_vowel"] + _part(second, t)
        v = VOWEL_SET[second]
        return Unit(key, d, [(0, 0, 0, v), (64, 170, 0, NOBP),
                             (d, FULL, 0, v)], kind="onset vowel")
    if 1 <= first <= 5:
        v1 = VOWEL_SET[first]
        if second in (7, 8, 9):
            nas = NASAL_SET[second]
            d = t["vowel_nasal_" + nas]
            return Unit(key, d, [(0, FULL, 0, v1),
                                 (t["vowel_nasal_turn_" + nas], 150, 0, nas),
                                 (d, 160, 0, nas)], kind="vowel nasal")
        v2 = VOWEL_SET[second]
        if first == second:
            d = t["long_extra"] + _part(second, t)
            return Unit(key, d, [(0, FULL, 0, v1), (d, 195, 0, v2)],
                        kind="long vowel")
        d = t["vv_extra"] + _part(second, t)
        return Unit(key, d, [(0, FULL, 0, v1), (t["vv_turn"], FULL, 0, v2),
                             (d, 195, 0, v2)], kind="vowel vowel")
    if first == 6:
        if second == 6:
            d = t["nasal_nasal"]
            return Unit(key, d, [(0, 160, 0, "N"), (d, 160, 0, "N")],
                        kind="nasal nasal")
        d = t["nasal_vowel"] + _part(second, t)
        v = VOWEL_SET[second]
        return Unit(key, d, [(0, 160, 0, "N"),
                             (t["nasal_vowel_turn"], FULL, 0, v),
                             (d, FULL, 0, v)], kind="nasal vowel")
    if key in ((10, 10), (11, 11)):
        d, f = t["geminate_fric"], FRICATIVE[first]
        w = t["geminate_fric_noise"]
        return Unit(key, d, [(0, 0, w, f), (d, 0, w, f)],
                    kind="geminate fricative")
    if key in ((12, 12), (13, 13)):
        d, w = 400, ("wi" if first == 12 else "wu")
        return Unit(key, d, [(0, 0, 90, w), (d, 0, 60, w)],
                    kind="devoiced long vowel")
    if second in (12, 13):
        return _devoiced(first, second, t)
    return _mora(first, second, t)


def _mora(cc, vc, t):
    key = (cc, vc)
    part = _part(vc, t)
    v = _vowel(vc, cc)
    loc = _locus(cc, vc)
    if cc in VOICELESS_STOP:
        asp, vot, burst = _stop_params(cc, vc, t)
        if vc in (2, 3):
            vot += t["vot_high"]
        # Voicing starts at the locus after the aspiration; the voiced path
        # is silent before (its opening entry is the closure's silence).
        # The aspiration is on the unvoiced path and runs on under the
        # first periods.
        glide = _glide(cc, vc, vot + 16, t)
        d = vot + part
        rows = [(vot, 0, 0, loc), (vot + 16, 130, 0, NOBP)]
        rows += glide + [(d, FULL, 0, v)]
        asp_rows = [(0, t["asp_start"], asp), (vot, t["asp_end"], asp),
                    (vot + t["asp_tail"], 0, asp)]
        return Unit(key, d, rows, asp_rows, burst=(0, _burst_gain(burst, t), burst),
                    kind="voiceless stop")
    if cc in VOICED_STOP:
        burst = {14: "b", 15: "b", 17: "d", 18: "d", 20: "g", 21: "g"}[cc]
        first_set = loc if cc in (20, 21) else "vb"
        glide = _glide(cc, vc, 16, t)
        d = 16 + part
        rows = [(0, 150, 0, first_set), (16, 120, 0, loc)] + glide
        rows.append((d, FULL, 0, v))
        return Unit(key, d, rows, burst=(0, t["burst_voiced"], burst),
                    kind="voiced stop")
    if cc in NASAL_CONS:
        nas = NASAL_CONS[cc]
        hold = t["nasal_hold"]
        glide = _glide(cc, vc, hold, t) if cc in PALATALISED \
            else [(t["nasal_glide"], FULL, 0, v)]
        d = hold + part
        rows = [(0, 150, 0, nas), (hold, 150, 0, nas)] + glide
        rows.append((d, FULL, 0, v))
        return Unit(key, d, rows, kind="nasal")
    if cc in (33, 34):
        hold = t["flap_hold"]
        d = hold + part
        if cc == 34:
            rows = [(0, 130, 0, "r"), (hold + 20, 170, 0, "y"),
                    (hold + t["flap_glide"], FULL, 0, v)]
        else:
            rows = [(0, 130, 0, "r"), (hold, 150, 0, "r"),
                    (hold + t["flap_glide"] - 40, FULL, 0, v)]
        rows.append((d, FULL, 0, v))
        return Unit(key, d, rows, kind="flap")
    if cc in (38, 39):
        g = "w" if cc == 38 else "y"
        d = part
        return Unit(key, d, [(0, 160, 0, g), (t["semivowel_glide"], FULL, 0, v),
                             (d, FULL, 0, v)], kind="glide")
    if cc in (22, 23):
        # The breath on the unvoiced path, voicing fading in under it.
        hset = "c" if (vc == 2 or cc == 23) else "H"
        hf = t["h_breath"]
        d = hf + part
        first = "y" if cc == 23 else v
        rows = [(hf, 0, 0, first), (hf + 24, 80, 0, NOBP)]
        if cc == 23:
            rows += [(hf + 180, FULL, 0, v)]
        else:
            rows += [(hf + 110, FULL, 0, v)]
        rows.append((d, FULL, 0, v))
        breath = [(0, t["h_weight"], hset), (hf, t["h_weight_end"], hset),
                  (hf + 80, 0, hset)]
        return Unit(key, d, rows, breath, kind="h")
    if cc in FRICATIVE or cc in VOICED_FRICATIVE or cc in AFFRICATE:
        if cc in FRICATIVE:
            fset = FRICATIVE[cc]
            fr, pulse, noise = t["fric_" + fset], 0, t["noise_" + fset]
        elif cc in VOICED_FRICATIVE:
            fset, fr = VOICED_FRICATIVE[cc], t["vfric"]
            pulse, noise = t["vfric_pulse"], t["vfric_noise"]
        else:
            fset, fr = AFFRICATE[cc], t["affricate"]
            pulse, noise = 0, t["affricate_noise"]
        glide = _glide(cc, vc, fr + 8, t)
        d = fr + part
        rows = [(0, pulse, noise, fset), (fr, pulse * 6 // 7, noise * 6 // 7, fset),
                (fr + 8, 100, 0, loc)] + glide + [(d, FULL, 0, v)]
        burst = None
        if cc in AFFRICATE:
            burst = (0, t["burst_affricate"], "ch" if cc == 16 else "ts")
        return Unit(key, d, rows, burst=burst, kind="fricative")
    raise AssertionError("no template for steady key %r" % (key,))


def _devoiced(cc, vc, t):
    key = (cc, vc)
    w = "wi" if vc == 12 else "wu"
    if cc in (25, 35, 31):
        asp, _, burst = _stop_params(cc, 2 if vc == 12 else 3, t)
        d = t["devoiced_stop"]
        rows = [(0, 0, 150, asp), (200, 0, 110, NOBP), (d, 0, 90, w)]
        return Unit(key, d, rows, burst=(0, _burst_gain(burst, t), burst),
                    kind="devoiced stop")
    if cc == 22:
        # Like h before a vowel: the breath on the unvoiced path (the h
        # transitions take its set from there), the whispered vowel
        # fading in on the voiced path.
        d = t["devoiced_other"]
        return Unit(key, d, [(200, 0, 0, w), (d, 0, 70, w)],
                    [(0, 150, "c"), (d * 7 // 10, 120, "c"), (d, 30, "c")],
                    kind="devoiced h")
    fset = {11: "s", 10: "sh", 19: "f", 16: "sh", 36: "s"}[cc]
    d = t["devoiced_fric"] if cc in (11, 10) else t["devoiced_other"]
    noise = {11: t["noise_s"], 10: t["noise_sh"], 19: t["noise_f"] * 4 // 5,
             16: t["affricate_noise"] * 10 // 9,
             36: t["affricate_noise"] * 10 // 9}[cc]
    rows = [(0, 0, noise, fset), (d * 7 // 10, 0, noise * 6 // 7, fset),
            (d, 0, 70, w)]
    burst = None
    if cc in (16, 36):
        burst = (0, t["burst_affricate"], "ch" if cc == 16 else "ts")
    return Unit(key, d, rows, burst=burst, kind="devoiced fricative")


# ---------------------------------------------------------------------------
# Transition units.

def _nasal_before(cc):
    if cc in LABIAL:
        return "m"
    if cc in ALVEOLAR:
        return "n"
    return "N"


def _start(first, cc):
    """Opening row of a transition out of the sound of class `first`:
    (pulse, noise, set) at time 0."""
    if 1 <= first <= 5:
        return FULL, 0, VOWEL_SET[first]
    if first == 6:
        return 160, 0, _nasal_before(cc)
    if first in (12, 13):
        return 0, 90, ("wi" if first == 12 else "wu")
    if first == 10:
        return 0, 190, "sh"
    if first == 11:
        return 0, 190, "s"
    raise AssertionError(first)


def transition_unit(key, t):
    first, cc = key
    if key == (255, 255):
        # Fallback for pairs without a unit of their own: let the previous
        # sound fade towards a neutral spectrum, then glide into the next.
        return Unit(key, 240, [(120, 0, 0, "schwa")], kind="fallback")
    if first == 0:
        return _from_silence(cc, t)
    p, n, s = _start(first, cc)
    if first in (10, 11):
        return Unit(key, 200, [(0, p, n, s)], kind="geminate fricative")
    # Into silence (end of a breath group, or before a geminate).
    if cc == 0:
        if first in (12, 13):
            return Unit(key, 240, [(0, p, n, s), (160, 0, RING, KEEP)],
                        kind="devoiced to silence")
        return Unit(key, t["to_silence"],
                    [(0, p, n, s), (t["to_silence_fade"], p * 17 // 20, 0, NOBP),
                     (t["to_silence_off"], 0, RING, KEEP)], kind="to silence")
    # Onsetless after a vowel or nasal: the steady unit makes the glide.
    if cc == first:
        return Unit(key, 200, [(0, p, n, s)], kind="vowel on")
    voiced_start = first in (1, 2, 3, 4, 5, 6)
    if cc in VOICELESS_STOP or cc in AFFRICATE:
        off = t["closure_off"] if voiced_start else 48
        d = t["closure_" + _closure_place(cc)]
        return Unit(key, d, [(0, p, n, s), (off, 0, RING, KEEP),
                             (d, 0, 0, NOBP)], kind="closure")
    if cc in FRICATIVE:
        f = FRICATIVE[cc]
        w = t["noise_" + f]
        if not voiced_start:
            return Unit(key, 240, [(0, p, n, s), (240, 0, w, f)],
                        kind="fricative")
        d = t["fric_in"]
        return Unit(key, d, [(0, p, n, s), (64, 0, 0, KEEP),
                             (96, 0, 60, f), (d, 0, w, f)],
                    kind="fricative")
    if cc == 22:
        # The sound before fades while the breath of h rises on the
        # unvoiced path, in the set the h unit starts with.
        d = t["h_in"]
        return Unit(key, d, [(0, p, n, s), (d // 2, p * 2 // 5, 0, KEEP)],
                    [(64, 30, NEXT), (d, t["h_weight"], NEXT)], kind="h")
    if cc in VOICED_FRICATIVE:
        f = VOICED_FRICATIVE[cc]
        d = t["vfric_in"]
        return Unit(key, d, [(0, p, n, s), (64, 150, 40, KEEP),
                             (d, t["vfric_pulse"], t["vfric_noise"], f)],
                    kind="voiced fricative")
    if cc in VOICED_STOP:
        if cc == 20 and voiced_start:
            d = t["nasal_g_in"]
            return Unit(key, d, [(0, p, n, s), (80, 150, 0, "ng"),
                                 (d, 150, 0, "ng")], kind="nasal g")
        d = t["vclosure_in"]
        return Unit(key, d, [(0, p, n, s), (64, 150, 0, "vb"),
                             (d, 150, 0, "vb")], kind="voiced closure")
    if cc in NASAL_CONS:
        nas = NASAL_CONS[cc]
        d = t["nasal_in"]
        return Unit(key, d, [(0, p, n, s), (80, 150, 0, nas),
                             (d, 150, 0, nas)], kind="nasal")
    if cc == 33:
        d = t["flap_in"]
        return Unit(key, d, [(0, p, n, s), (d, 130, 0, "r")], kind="flap")
    if cc in (38, 39):
        g = "w" if cc == 38 else "y"
        d = t["semivowel_in"]
        return Unit(key, d, [(0, p, n, s), (d, 170, 0, g)], kind="glide")
    raise AssertionError("no template for transition key %r" % (key,))


def _from_silence(cc, t):
    key = (0, cc)
    if cc == 0 or cc in VOICELESS_STOP or cc in AFFRICATE:
        return Unit(key, 240 if cc else 200, [(0, 0, 0, "schwa"),
                                              (240 if cc else 200, 0, 0, NOBP)],
                    kind="silence")
    if cc in VOICED_STOP:
        return Unit(key, 240, [(0, 0, 0, "vb"), (80, 100, 0, NOBP),
                               (240, 150, 0, "vb")], kind="prevoicing")
    if cc in NASAL_CONS:
        nas = NASAL_CONS[cc]
        return Unit(key, 240, [(0, 0, 0, nas), (64, 130, 0, NOBP),
                               (240, 150, 0, nas)], kind="nasal onset")
    if cc in FRICATIVE:
        f = FRICATIVE[cc]
        return Unit(key, 240, [(0, 0, 0, f), (240, 0, t["noise_" + f], f)],
                    kind="fricative onset")
    if cc == 22:
        return Unit(key, 240, [(0, 0, 0, "H")],
                    [(0, 0, NEXT), (240, 150, NEXT)], kind="h onset")
    if cc in VOICED_FRICATIVE:
        f = VOICED_FRICATIVE[cc]
        return Unit(key, 240, [(0, 0, 0, f), (240, 140, 140, f)],
                    kind="voiced fricative onset")
    if cc == 33:
        return Unit(key, 200, [(0, 0, 0, "r"), (200, 130, 0, "r")],
                    kind="flap onset")
    if cc in (38, 39):
        g = "w" if cc == 38 else "y"
        return Unit(key, 200, [(0, 0, 0, g), (200, 160, 0, g)],
                    kind="glide onset")
    raise AssertionError("no template for transition key %r" % (key,))

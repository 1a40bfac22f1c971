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

import excitation
import voice_sets
import symbols

KEEP, NEXT, NOBP, OFF = 252, 253, 254, 255

VOWEL_SET = {1: "a", 2: "i", 3: "u", 4: "e", 5: "o"}
# Moraic nasal by its vowel class: 7 before alveolars, 8 elsewhere (the
# uvular / velar default), 9 before labials.
NASAL_SET = {7: "n", 8: "N", 9: "m"}
# Steady vowel part (samples), formant transition included.
VOWEL_PART = {1: 500, 2: 440, 3: 420, 4: 470, 5: 480}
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


class Unit:
    def __init__(self, key, duration, voiced, unvoiced=(), burst=None,
                 kind=""):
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


def _glide(cc, vc, t0):
    """Rows from time t0 into the vowel: through y for palatalised
    consonants, straight from the locus otherwise."""
    v = _vowel(vc, cc)
    if cc in PALATALISED and vc != 2:
        return [(t0 + 70, 170, 0, "y"), (t0 + 190, FULL, 0, v)]
    return [(t0 + 130, FULL, 0, v)]


# Voiceless plosives: (aspiration set, aspiration samples, burst).
def _stop_params(cc, vc):
    front = _front(vc) or cc == 26
    if cc in (25, 26):
        return ("velf" if front else "velb"), 240, ("k_front" if front else "k_back")
    if cc in (35, 37):
        return "ta", 180, "t"
    return "pa", 160, "p"


def steady_unit(key):
    first, second = key
    if key == (0, 0):
        # Geminate silence; also the unit after every breath group's end.
        return Unit(key, 480, [(0, 0, 0, "schwa"), (480, 0, 0, OFF)],
                    kind="silence")
    if first == 0:
        if second == 6:
            d = 560
            return Unit(key, d, [(0, 0, 0, "N"), (64, 150, 0, NOBP),
                                 (d, 170, 0, "N")], kind="onset nasal")
        d = 160 + VOWEL_PART[second]
        v = VOWEL_SET[second]
        return Unit(key, d, [(0, 0, 0, v), (64, 170, 0, NOBP),
                             (d, FULL, 0, v)], kind="onset vowel")
    if 1 <= first <= 5:
        v1 = VOWEL_SET[first]
        if second in (7, 8, 9):
            d, nas = 560, NASAL_SET[second]
            return Unit(key, d, [(0, FULL, 0, v1), (120, 150, 0, nas),
                                 (d, 160, 0, nas)], kind="vowel nasal")
        v2 = VOWEL_SET[second]
        if first == second:
            d = 120 + VOWEL_PART[second]
            return Unit(key, d, [(0, FULL, 0, v1), (d, 195, 0, v2)],
                        kind="long vowel")
        d = 160 + VOWEL_PART[second]
        return Unit(key, d, [(0, FULL, 0, v1), (320, FULL, 0, v2),
                             (d, 195, 0, v2)], kind="vowel vowel")
    if first == 6:
        if second == 6:
            d = 520
            return Unit(key, d, [(0, 160, 0, "N"), (d, 160, 0, "N")],
                        kind="nasal nasal")
        d = 80 + VOWEL_PART[second]
        v = VOWEL_SET[second]
        return Unit(key, d, [(0, 160, 0, "N"), (160, FULL, 0, v),
                             (d, FULL, 0, v)], kind="nasal vowel")
    if key in ((10, 10), (11, 11)):
        d, f = 560, FRICATIVE[first]
        return Unit(key, d, [(0, 0, 190, f), (d, 0, 190, f)],
                    kind="geminate fricative")
    if key in ((12, 12), (13, 13)):
        d, w = 400, ("wi" if first == 12 else "wu")
        return Unit(key, d, [(0, 0, 90, w), (d, 0, 60, w)],
                    kind="devoiced long vowel")
    if second in (12, 13):
        return _devoiced(first, second)
    return _mora(first, second)


def _mora(cc, vc):
    key = (cc, vc)
    part = VOWEL_PART[vc]
    v = _vowel(vc, cc)
    loc = _locus(cc, vc)
    if cc in VOICELESS_STOP:
        asp, vot, burst = _stop_params(cc, vc)
        if vc in (2, 3):
            vot += 40
        # Voicing starts at the locus after the aspiration; the voiced path
        # is silent before (its opening entry is the closure's silence).
        # The aspiration is on the unvoiced path and runs on under the
        # first periods.
        glide = _glide(cc, vc, vot + 16)
        d = vot + part
        rows = [(vot, 0, 0, loc), (vot + 16, 130, 0, NOBP)]
        rows += glide + [(d, FULL, 0, v)]
        asp_rows = [(0, 150, asp), (vot, 80, asp), (vot + 64, 0, asp)]
        return Unit(key, d, rows, asp_rows, burst=(0, 64, burst),
                    kind="voiceless stop")
    if cc in VOICED_STOP:
        burst = {14: "b", 15: "b", 17: "d", 18: "d", 20: "g", 21: "g"}[cc]
        first_set = loc if cc in (20, 21) else "vb"
        glide = _glide(cc, vc, 16)
        d = 16 + part
        rows = [(0, 150, 0, first_set), (16, 120, 0, loc)] + glide
        rows.append((d, FULL, 0, v))
        return Unit(key, d, rows, burst=(0, 48, burst), kind="voiced stop")
    if cc in NASAL_CONS:
        nas = NASAL_CONS[cc]
        glide = _glide(cc, vc, 50) if cc in PALATALISED else [(200, FULL, 0, v)]
        d = 50 + part
        rows = [(0, 150, 0, nas), (50, 150, 0, nas)] + glide
        rows.append((d, FULL, 0, v))
        return Unit(key, d, rows, kind="nasal")
    if cc in (33, 34):
        d = 40 + part
        if cc == 34:
            rows = [(0, 130, 0, "r"), (60, 170, 0, "y"), (180, FULL, 0, v)]
        else:
            rows = [(0, 130, 0, "r"), (40, 150, 0, "r"), (140, FULL, 0, v)]
        rows.append((d, FULL, 0, v))
        return Unit(key, d, rows, kind="flap")
    if cc in (38, 39):
        g = "w" if cc == 38 else "y"
        d = part
        return Unit(key, d, [(0, 160, 0, g), (220, FULL, 0, v),
                             (d, FULL, 0, v)], kind="glide")
    if cc in (22, 23):
        # The breath on the unvoiced path, voicing fading in under it.
        hset = "c" if (vc == 2 or cc == 23) else "H"
        hf = 240
        d = hf + part
        first = "y" if cc == 23 else v
        rows = [(hf, 0, 0, first), (hf + 24, 80, 0, NOBP)]
        if cc == 23:
            rows += [(hf + 180, FULL, 0, v)]
        else:
            rows += [(hf + 110, FULL, 0, v)]
        rows.append((d, FULL, 0, v))
        breath = [(0, 150, hset), (hf, 110, hset), (hf + 80, 0, hset)]
        return Unit(key, d, rows, breath, kind="h")
    if cc in FRICATIVE or cc in VOICED_FRICATIVE or cc in AFFRICATE:
        if cc in FRICATIVE:
            fset, fr, pulse, noise = FRICATIVE[cc], (280 if cc == 19 else 320), 0, 200
        elif cc in VOICED_FRICATIVE:
            fset, fr, pulse, noise = VOICED_FRICATIVE[cc], 240, 140, 140
        else:
            fset, fr, pulse, noise = AFFRICATE[cc], 240, 0, 180
        glide = _glide(cc, vc, fr + 8)
        d = fr + part
        rows = [(0, pulse, noise, fset), (fr, pulse * 6 // 7, noise * 6 // 7, fset),
                (fr + 8, 100, 0, loc)] + glide + [(d, FULL, 0, v)]
        burst = None
        if cc in AFFRICATE:
            burst = (0, 64, "ch" if cc == 16 else "ts")
        return Unit(key, d, rows, burst=burst, kind="fricative")
    raise AssertionError("no template for steady key %r" % (key,))


def _devoiced(cc, vc):
    key = (cc, vc)
    w = "wi" if vc == 12 else "wu"
    if cc in (25, 35, 31):
        asp, _, burst = _stop_params(cc, 2 if vc == 12 else 3)
        d = 480
        rows = [(0, 0, 150, asp), (200, 0, 110, NOBP), (d, 0, 90, w)]
        return Unit(key, d, rows, burst=(0, 64, burst), kind="devoiced stop")
    if cc == 22:
        # Like h before a vowel: the breath on the unvoiced path (the h
        # transitions take its set from there), the whispered vowel
        # fading in on the voiced path.
        d = 480
        return Unit(key, d, [(200, 0, 0, w), (d, 0, 70, w)],
                    [(0, 150, "c"), (d * 7 // 10, 120, "c"), (d, 30, "c")],
                    kind="devoiced h")
    fset = {11: "s", 10: "sh", 19: "f", 16: "sh", 36: "s"}[cc]
    d = 560 if cc in (11, 10) else 480
    noise = 200 if cc in (11, 10, 16, 36) else 160
    rows = [(0, 0, noise, fset), (d * 7 // 10, 0, noise * 6 // 7, fset),
            (d, 0, 70, w)]
    burst = None
    if cc in (16, 36):
        burst = (0, 64, "ch" if cc == 16 else "ts")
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


def transition_unit(key):
    first, cc = key
    if key == (255, 255):
        # Fallback for pairs without a unit of their own: let the previous
        # sound fade towards a neutral spectrum, then glide into the next.
        return Unit(key, 240, [(120, 0, 0, "schwa")], kind="fallback")
    if first == 0:
        return _from_silence(cc)
    p, n, s = _start(first, cc)
    if first in (10, 11):
        return Unit(key, 200, [(0, p, n, s)], kind="geminate fricative")
    # Into silence (end of a breath group, or before a geminate).
    if cc == 0:
        if first in (12, 13):
            return Unit(key, 240, [(0, p, n, s), (160, 0, RING, KEEP)],
                        kind="devoiced to silence")
        return Unit(key, 400, [(0, p, n, s), (200, p * 17 // 20, 0, NOBP),
                               (320, 0, RING, KEEP)], kind="to silence")
    # Onsetless after a vowel or nasal: the steady unit makes the glide.
    if cc == first:
        return Unit(key, 200, [(0, p, n, s)], kind="vowel on")
    voiced_start = first in (1, 2, 3, 4, 5, 6)
    if cc in VOICELESS_STOP or cc in AFFRICATE:
        off = 72 if voiced_start else 48
        return Unit(key, 360, [(0, p, n, s), (off, 0, RING, KEEP),
                               (360, 0, 0, NOBP)], kind="closure")
    if cc in FRICATIVE:
        f = FRICATIVE[cc]
        if not voiced_start:
            return Unit(key, 240, [(0, p, n, s), (240, 0, 200, f)],
                        kind="fricative")
        return Unit(key, 280, [(0, p, n, s), (64, 0, 0, KEEP),
                               (96, 0, 60, f), (280, 0, 200, f)],
                    kind="fricative")
    if cc == 22:
        # The sound before fades while the breath of h rises on the
        # unvoiced path, in the set the h unit starts with.
        return Unit(key, 240, [(0, p, n, s), (120, p * 2 // 5, 0, KEEP)],
                    [(64, 30, NEXT), (240, 150, NEXT)], kind="h")
    if cc in VOICED_FRICATIVE:
        f = VOICED_FRICATIVE[cc]
        return Unit(key, 260, [(0, p, n, s), (64, 150, 40, KEEP),
                               (260, 140, 140, f)], kind="voiced fricative")
    if cc in VOICED_STOP:
        if cc == 20 and voiced_start:
            return Unit(key, 300, [(0, p, n, s), (80, 150, 0, "ng"),
                                   (300, 150, 0, "ng")], kind="nasal g")
        return Unit(key, 280, [(0, p, n, s), (64, 150, 0, "vb"),
                               (280, 150, 0, "vb")], kind="voiced closure")
    if cc in NASAL_CONS:
        nas = NASAL_CONS[cc]
        return Unit(key, 300, [(0, p, n, s), (80, 150, 0, nas),
                               (300, 150, 0, nas)], kind="nasal")
    if cc == 33:
        return Unit(key, 200, [(0, p, n, s), (200, 130, 0, "r")], kind="flap")
    if cc in (38, 39):
        g = "w" if cc == 38 else "y"
        return Unit(key, 200, [(0, p, n, s), (200, 170, 0, g)], kind="glide")
    raise AssertionError("no template for transition key %r" % (key,))


def _from_silence(cc):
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
        return Unit(key, 240, [(0, 0, 0, f), (240, 0, 200, f)],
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

"""The obstruent values fitted in closed loop (a recipe's obstruents file,
or the state of fit obstruents): the named shifts and scales of the stops',
fricatives' and nasals' rows, and the text form with them applied (the
builders' --fitted-obstruents)."""

import json
import os

from voicelab.analysis import excitation
from voicelab import paths
from voicelab.artefacts import unit_changes as fit_units

DURATION_LIMITS = (64, 1200)


# The built-in voice's units last 200 to 820 samples, and a burst must end
# inside its unit (the loader and the generator's checks).
DEFAULT_LIMITS = (200, 820)
WEIGHT_FLOOR = 2
PLOSIVE = {25: "k", 26: "k", 35: "t", 37: "t", 31: "p", 32: "p"}
VOICED = {14: "b", 15: "b", 17: "d", 18: "d", 20: "g", 21: "g"}
CLOSURE = {25: "k", 26: "k", 35: "t", 37: "t", 31: "p", 32: "p",
           16: "c", 36: "c"}
FRICATION = {11: "s", 10: "sh", 16: "ch", 36: "ts"}
NASAL = {27: "m", 28: "m", 29: "n", 30: "n"}
SHIFTS = ["vot_k", "vot_t", "vot_p", "closure_k", "closure_t", "closure_p",
          "closure_c", "vclosure", "fric_s", "fric_sh", "fric_ch", "fric_ts",
          "hold_m", "hold_n", "leak"]
SCALES = ["asp_k", "asp_t", "asp_p", "burst_k", "burst_t", "burst_p",
          "vbar_in", "vbar_b", "vbar_d", "vbar_g", "vburst_b", "vburst_d",
          "vburst_g", "noise_s", "noise_sh", "noise_ch", "noise_ts",
          "burst_ch", "burst_ts", "h_noise", "nasal_m", "nasal_n"]
NEUTRAL = dict([(n, 0) for n in SHIFTS] + [(n, 1.0) for n in SCALES])


# The built-in voice shares rows between consonants (b, d and g; m and n;
# ch and ts; the devoiced i and u of one consonant): there one value moves
# every consonant that shares, the value of the consonant the others are
# tied to here.
DEFAULT_TIES = {"d": "b", "g": "b", "n": "m", "ts": "ch"}


# It also fits its devoiced morae: dlen_M samples added to the length of
# the devoiced stops (M = stop: their whispered vowel's end) and of the
# devoiced fricatives and h (M = fric: the frication's end too), dnoise_M
# scale of their noise on the voiced path.
DEFAULT_SHIFTS = [n for n in SHIFTS if n not in ("fric_ts", "hold_n")] \
    + ["dlen_stop", "dlen_fric"]
DEFAULT_SCALES = [n for n in SCALES if n not in (
    "vbar_d", "vbar_g", "vburst_d", "vburst_g", "noise_ts", "burst_ts",
    "nasal_n")] + ["dnoise_stop", "dnoise_fric"]
DEFAULT_NEUTRAL = dict([(n, 0) for n in DEFAULT_SHIFTS]
                       + [(n, 1.0) for n in DEFAULT_SCALES])


def state_path(voice, variant=None):
    name = "%s-obstruents%s.json" % (voice, "-" + variant if variant else "")
    return paths.state(name)


def family(unit, steady=None):
    """(family, consonant) of a unit for the edits, or None (steady: whether
    it is a steady unit, when the unit does not say)."""
    k, kind = unit.key, unit.kind
    if unit.steady if steady is None else steady:
        cc = k[0]
        if kind == "voiceless stop":
            return "plosive", PLOSIVE[cc]
        if kind == "devoiced stop":
            return "devoiced plosive", PLOSIVE[cc]
        if kind == "voiced stop":
            return "voiced stop", VOICED[cc]
        if kind == "fricative" and cc in FRICATION:
            return "frication", FRICATION[cc]
        if kind == "devoiced fricative" and cc in FRICATION:
            return "devoiced frication", FRICATION[cc]
        if kind in ("h", "devoiced h"):
            return "h", "h"
        if kind == "nasal" and cc in NASAL:
            return "nasal", NASAL[cc]
        return None
    cc = k[1]
    if kind == "closure" and cc in CLOSURE:
        return "closure", CLOSURE[cc]
    if kind in ("voiced closure", "prevoicing"):
        return "voiced closure", VOICED[cc]
    if kind in ("fricative", "fricative onset") and cc in (10, 11):
        return "frication in", FRICATION[cc]
    if kind in ("h", "h onset"):
        return "h", "h"
    if kind == "nasal" and cc in NASAL:
        return "nasal in", NASAL[cc]
    return None


def _scaled(w, s):
    if w < WEIGHT_FLOOR or s == 1.0:
        return w
    return max(WEIGHT_FLOOR, min(255, int(round(w * s))))


def _valid(voiced, unvoiced, burst, d, limits=DURATION_LIMITS, burst_len=1):
    if not limits[0] <= d <= limits[1]:
        return False
    for part in (voiced, unvoiced):
        ts = [r[0] for r in part]
        if ts != sorted(ts) or any(t < 0 or t > d for t in ts):
            return False
    return burst is None or 0 <= burst[0] <= d - burst_len


def _edit_block(fam, x, p, voiced, unvoiced, burst, d, steady,
                limits=DURATION_LIMITS, burst_len=1):
    """The rows (lists [time, byte 2, byte 3]) and duration of one block
    after the values p for a unit of family fam and consonant x (a unit
    whose durations must lie within limits and whose burst lasts
    burst_len samples)."""
    def fits(voiced, unvoiced, burst, d):
        return _valid(voiced, unvoiced, burst, d, limits, burst_len)

    def shift(rows, first, delta):
        return [[r[0] + delta, r[1], r[2]] if i >= first else r
                for i, r in enumerate(rows)]

    if fam == "plosive":
        dv = p["vot_" + x]
        nv, nu = shift(voiced, 0, dv), shift(unvoiced, 1, dv)
        if steady and fits(nv, nu, burst, d + dv):
            voiced, unvoiced, d = nv, nu, d + dv
        unvoiced = [[r[0], _scaled(r[1], p["asp_" + x]), r[2]]
                    for r in unvoiced]
        burst = [burst[0], _scaled(burst[1], p["burst_" + x]), burst[2]]
    elif fam == "devoiced plosive":
        burst = [burst[0], _scaled(burst[1], p["burst_" + x]), burst[2]]
    elif fam == "closure":
        dc = p["closure_" + x]
        nv = [list(r) for r in voiced]
        nv[-1][0] += dc
        if len(nv) > 1 and fits(nv, unvoiced, burst, d + dc):
            voiced, d = nv, d + dc
        leak = max(0, min(255, int(p["leak"])))
        if leak >= WEIGHT_FLOOR:
            voiced = [[r[0], r[1], leak] if i and r[1] == 0 else r
                      for i, r in enumerate(voiced)]
    elif fam == "voiced closure":
        voiced = [[r[0], _scaled(r[1], p["vbar_in"]) if i else r[1], r[2]]
                  for i, r in enumerate(voiced)]
        dc = p["vclosure"]
        nv = [list(r) for r in voiced]
        nv[-1][0] += dc
        if len(nv) > 1 and fits(nv, unvoiced, burst, d + dc):
            voiced, d = nv, d + dc
    elif fam == "voiced stop":
        voiced = [[r[0], _scaled(r[1], p["vbar_" + x]) if i == 0 else r[1],
                   r[2]] for i, r in enumerate(voiced)]
        if burst is not None:
            burst = [burst[0], _scaled(burst[1], p["vburst_" + x]), burst[2]]
    elif fam in ("frication", "devoiced frication", "frication in"):
        if fam == "frication":
            df = p["fric_" + x]
            nv = shift(voiced, 1, df)
            if fits(nv, unvoiced, burst, d + df):
                voiced, d = nv, d + df
        voiced = [[r[0], r[1], _scaled(r[2], p["noise_" + x])
                   if r[1] == 0 else r[2]] for r in voiced]
        if burst is not None and x in ("ch", "ts"):
            burst = [burst[0], _scaled(burst[1], p["burst_" + x]), burst[2]]
    elif fam == "nasal":
        voiced = [[r[0], _scaled(r[1], p["nasal_" + x]) if i < 2 else r[1],
                   r[2]] for i, r in enumerate(voiced)]
        dh = p["hold_" + x]
        nv = shift(voiced, 1, dh)
        if fits(nv, unvoiced, burst, d + dh):
            voiced, d = nv, d + dh
    elif fam == "nasal in":
        voiced = [[r[0], _scaled(r[1], p["nasal_" + x]) if i else r[1],
                   r[2]] for i, r in enumerate(voiced)]
    elif fam == "h":
        unvoiced = [[r[0], _scaled(r[1], p["h_noise"]), r[2]]
                    for r in unvoiced]
    return voiced, unvoiced, burst, d


def apply(v, values):
    """The text form v (large_voice.build, after the per-unit changes) with
    the fitted values applied to its tables; the Unit objects follow.  A
    block of rows that units of different families share is split, and
    identical blocks are stored once again."""
    p = dict(NEUTRAL)
    p.update(values)
    bps = v["breakpoints"]
    allunits = v["steady"] + v["trans"]
    entries, rows_of, changed, done = [], [], False, {}
    for u, e in zip(allunits, v["entries"]):
        e = dict(e)
        nv, nu = e["voiced_rows"], e["unvoiced_rows"]
        bo = e["breakpoint_offset"]
        rows = [list(r) for r in bps[bo:bo + nv + nu + (1 if e["burst"] else 0)]]
        fam = family(u)
        if fam is not None:
            key = (bo, fam, e["duration"])
            if key not in done:
                burst = rows[nv + nu] if e["burst"] else None
                voiced, unvoiced, burst, d = _edit_block(
                    fam[0], fam[1], p, rows[:nv], rows[nv:nv + nu], burst,
                    e["duration"], u.steady)
                done[key] = (voiced + unvoiced
                             + ([burst] if burst is not None else []), d)
            new, d = done[key]
            if new != rows or d != e["duration"]:
                rows, changed = [list(r) for r in new], True
                e["duration"] = d
        entries.append(e)
        rows_of.append(rows)
    out = dict(v)
    if not changed:
        return out
    place, table = {}, []
    for e, rows in zip(entries, rows_of):
        t = tuple(tuple(r) for r in rows)
        if t not in place:
            place[t] = len(table)
            table.extend([list(r) for r in rows])
        e["breakpoint_offset"] = place[t]
    out["entries"], out["breakpoints"] = entries, table
    fit_units._sync_units(out)
    return out


def block_family(unit, steady):
    """The values a block of the built-in voice's unit reads: its family
    and consonant (family(), with DEFAULT_TIES), and for a devoiced mora
    also its manner; None for a unit no value moves."""
    fam = family(unit, steady)
    if fam is None:
        return None
    fam = (fam[0], DEFAULT_TIES.get(fam[1], fam[1]))
    if unit.kind == "devoiced stop":
        return fam + ("stop",)
    if unit.kind in ("devoiced fricative", "devoiced h"):
        return fam + ("fric",)
    return fam


def _edit_devoiced(kind, manner, p, voiced, unvoiced, d, limits, burst_len,
                   burst):
    """A devoiced mora's rows and duration after dlen_M and dnoise_M."""
    dl = p["dlen_" + manner]
    # The stop's aspiration keeps its length; in the fricatives and h the
    # frication's end moves with the whispered vowel's.
    first = len(voiced) - 1 if kind == "devoiced stop" else 1
    nv = [[r[0] + dl, r[1], r[2]] if i >= first else r
          for i, r in enumerate(voiced)]
    nu = [[r[0] + dl, r[1], r[2]] if i else r for i, r in enumerate(unvoiced)]
    if dl and _valid(nv, nu, burst, d + dl, limits, burst_len):
        voiced, unvoiced, d = nv, nu, d + dl
    voiced = [[r[0], r[1], _scaled(r[2], p["dnoise_" + manner])
               if r[1] == 0 else r[2]] for r in voiced]
    return voiced, unvoiced, d


def apply_default(v, values):
    """The built-in voice's text form v (build/default.py, after the per-unit
    changes) with the fitted values applied; the Unit objects follow.  Its
    tables keep their sizes and layout: the rows of a block change in
    place, and only when every unit that shares the block reads the same
    values (block_family) and comes out with the same rows."""
    p = dict(DEFAULT_NEUTRAL)
    p.update(values)
    allunits = v["steady"] + v["trans"]
    entries = [dict(e) for e in v["entries"]]
    bps = [list(r) for r in v["breakpoints"]]
    changed = False
    for bo, members in sorted(fit_units.groups_of(v).items()):
        fams = set(block_family(allunits[i], i < len(v["steady"]))
                   for i in members)
        layouts = set((entries[i]["voiced_rows"], entries[i]["unvoiced_rows"],
                       entries[i]["burst"]) for i in members)
        if len(fams) != 1 or None in fams or len(layouts) != 1:
            continue
        fam = fams.pop()
        nv, nu, has_burst = layouts.pop()
        rows = bps[bo:bo + nv + nu + (1 if has_burst else 0)]
        results = []
        for i in members:
            u = allunits[i]
            burst = rows[nv + nu] if has_burst else None
            voiced, unvoiced, burst, d = _edit_block(
                fam[0], fam[1], p, rows[:nv], rows[nv:nv + nu], burst,
                entries[i]["duration"], i < len(v["steady"]), DEFAULT_LIMITS,
                excitation.BURST_LEN)
            if len(fam) == 3:
                voiced, unvoiced, d = _edit_devoiced(
                    u.kind, fam[2], p, voiced, unvoiced, d, DEFAULT_LIMITS,
                    excitation.BURST_LEN, burst)
            results.append((voiced + unvoiced
                            + ([burst] if burst is not None else []), d))
        new = results[0][0]
        if any(r != new for r, _ in results) or new == rows and all(
                d == entries[i]["duration"]
                for (_, d), i in zip(results, members)):
            continue
        bps[bo:bo + len(new)] = [list(r) for r in new]
        for (_, d), i in zip(results, members):
            entries[i]["duration"] = d
        changed = True
    out = dict(v)
    if not changed:
        return out
    out["entries"], out["breakpoints"] = entries, bps
    fit_units._sync_units(out)
    return out


def load_kept(path):
    """The kept values of the fit's file at path (a recipe's or a fit's
    state; the neutral ones when path is None or names no file)."""
    if path is None or not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f)["kept"]

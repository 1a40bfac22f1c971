"""The built-in voice's text form (voices/default/*.json, except
header.json, which is kept by hand): its units, their layout into the fixed
tables, and the writer.  Every count and size of the image that the
synthesizer's default voice is known to have is asserted here before
anything is written.
"""

import collections
import json
import os

from voicelab import paths
from voicelab.analysis import excitation
from voicelab.corpus import symbols
from voicelab.voice import prosody
from voicelab.voice import units
from voicelab.voice import voice_sets

STEADY_COUNT = 200
TRANSITION_COUNT = 151
BREAKPOINT_COUNT = 1054
SELECTOR_BYTES = 1362
SET_COUNT = 32
BURST_COUNT = 9
CHUNK_SIZES = [64, 1226, 8396, 902, 1206, 2052, 1446]
IMAGE_SIZE = 15292
FALLBACK_KEY = (255, 255)


# ---------------------------------------------------------------------------
# Which transition units the voice has.

def count_transition_keys(path):
    counts = collections.Counter()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            codes = symbols.rewrite(symbols.read_kana(line))
            for kind, key in symbols.unit_keys(codes):
                if kind == "T":
                    counts[key] += 1
    return counts


def choose_transitions(counts):
    """The most used keys; ties go to the lower key."""
    ranked = sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))
    keys = [k for k, _ in ranked[:TRANSITION_COUNT - 1]]
    assert len(keys) == TRANSITION_COUNT - 1, "corpus too small"
    return sorted(keys)


# ---------------------------------------------------------------------------
# Layout of the unit dictionary.

# The image's unit dictionary has fixed table sizes.  The selector table
# holds one byte per row of every unit, so the units' rows must add up to
# SELECTOR_BYTES; the breakpoint table is smaller because units with equal
# rows may share them.  The generator meets the two sizes in two steps:
#
# 1. add_swells: the longest steady vowels get one more gain breakpoint, a
#    slight swell of the vowel's amplitude (weight 206 instead of 200 at
#    two fifths of the vowel), as many as needed for SELECTOR_BYTES.
# 2. layout: a unit whose rows equal those of a unit before it shares them,
#    as long as sharing is needed to bring the breakpoint table down to
#    BREAKPOINT_COUNT rows; later equal blocks are stored again.

SWELL_WEIGHT = 206


def add_swells(steady, trans):
    natural = sum(len(u.rows()) for u in steady + trans)
    wanted = SELECTOR_BYTES - natural
    candidates = [u for u in steady
                  if len(u.voiced) >= 2 and len(u.voiced) < 15
                  and u.voiced[-1][1] == units.FULL
                  and u.voiced[-2][1] == units.FULL]
    candidates.sort(key=lambda u: (-u.duration, u.key))
    assert 0 <= wanted <= len(candidates), wanted
    for u in candidates[:wanted]:
        t0, t1 = u.voiced[-2][0], u.voiced[-1][0]
        u.voiced.insert(-1, (t0 + (t1 - t0) * 2 // 5, SWELL_WEIGHT, 0,
                             units.NOBP))
    return wanted


def _share_plan(blocks, saving):
    """Which repeated blocks to share so that exactly `saving` rows are
    saved: the earliest repeats first, by a subset sum over the repeats."""
    seen, repeats = set(), []
    for i, b in enumerate(blocks):
        if b in seen:
            repeats.append(i)
        seen.add(b)
    # reach[s] = the repeats (as a frozen path) that save s rows, built in
    # table order so that earlier repeats are preferred.
    reach = {0: ()}
    for i in repeats:
        size = len(blocks[i])
        for s, path in sorted(reach.items(), reverse=True):
            t = s + size
            if t <= saving and t not in reach:
                reach[t] = path + (i,)
    assert saving in reach, "cannot share down to %d rows" % BREAKPOINT_COUNT
    return set(reach[saving])


def layout(unit_list):
    """Breakpoint and selector tables."""
    blocks = [tuple(tuple(r) for r in u.rows()) for u in unit_list]
    total = sum(len(b) for b in blocks)
    shared = _share_plan(blocks, total - BREAKPOINT_COUNT)
    breakpoints, selectors, entries = [], [], []
    first_place = {}
    for i, (u, block) in enumerate(zip(unit_list, blocks)):
        if i in shared:
            bo = first_place[block]
        else:
            bo = len(breakpoints)
            first_place.setdefault(block, bo)
            breakpoints.extend([list(r) for r in block])
        so = len(selectors)
        selectors.extend(u.selectors())
        entries.append({
            "key": list(u.key),
            "duration": u.duration,
            "voiced_rows": len(u.voiced),
            "unvoiced_rows": len(u.unvoiced),
            "burst": u.burst is not None,
            "breakpoint_offset": bo,
            "selector_offset": so,
        })
    return entries, breakpoints, selectors


def build_units(transition_keys, t):
    """The steady units and the transition units (the fallback first) built
    with the template values t (units.timing)."""
    steady_keys = symbols.enumerate_steady_keys()
    assert len(steady_keys) == STEADY_COUNT, len(steady_keys)
    steady = [units.steady_unit((0, 0), t)]
    steady += [units.steady_unit(k, t) for k in sorted(steady_keys - {(0, 0)})]
    trans = [units.transition_unit(FALLBACK_KEY, t)]
    trans += [units.transition_unit(k, t) for k in transition_keys]
    return steady, trans


# ---------------------------------------------------------------------------
# Checks.

def check_units(steady, trans, entries, breakpoints, selectors):
    assert len(steady) == STEADY_COUNT and len(trans) == TRANSITION_COUNT
    assert steady[0].key == (0, 0) and trans[0].key == FALLBACK_KEY
    keys_s = [u.key for u in steady]
    keys_t = [u.key for u in trans]
    assert len(set(keys_s)) == len(keys_s), "steady keys repeat"
    assert len(set(keys_t)) == len(keys_t), "transition keys repeat"
    assert set(keys_s) == symbols.enumerate_steady_keys()
    assert len(breakpoints) == BREAKPOINT_COUNT, len(breakpoints)
    assert len(selectors) == SELECTOR_BYTES, len(selectors)
    # Entry 0 starts silent: it closes every breath group's last unit.
    b0 = breakpoints[entries[0]["breakpoint_offset"]]
    assert b0[1] == 0 and b0[2] == 0
    for i, (u, e) in enumerate(zip(steady + trans, entries)):
        is_steady = i < STEADY_COUNT
        vc, uc = e["voiced_rows"], e["unvoiced_rows"]
        n = vc + uc + (1 if e["burst"] else 0)
        bo, so = e["breakpoint_offset"], e["selector_offset"]
        assert 1 <= vc <= 15 and 0 <= uc <= 7, u.key
        assert bo + n <= len(breakpoints) and so + n <= len(selectors)
        assert bo < 4096 and so < 4096
        assert 200 <= e["duration"] <= 820, (u.key, e["duration"])
        rows = breakpoints[bo:bo + n]
        sels = selectors[so:so + n]
        assert rows == u.rows() and sels == u.selectors(), u.key
        for r in rows:
            assert 0 <= r[0] <= 65535 and 0 <= r[1] <= 255 and 0 <= r[2] <= 255
        # The first selector may be copied into the previous unit's closing
        # entries: a set index or "off".
        assert sels[0] < SET_COUNT or sels[0] == units.OFF, u.key
        for r, s in zip(rows[:vc + uc], sels[:vc + uc]):
            assert s < SET_COUNT or s in (252, 253, 254, 255), u.key
            if is_steady:
                assert s < SET_COUNT or s in (254, 255), u.key
        if e["burst"]:
            assert sels[-1] < BURST_COUNT, u.key
            assert rows[-1][0] + excitation.BURST_LEN <= e["duration"], u.key
        for part in (rows[:vc], rows[vc:vc + uc]):
            times = [r[0] for r in part]
            assert times == sorted(times), u.key
            assert all(t <= e["duration"] for t in times), u.key
        if is_steady:
            assert rows[vc - 1][0] == e["duration"], u.key
        # A unit's first unvoiced selector is read by the previous unit's
        # closing too, which turns NEXT into "off".
        if uc:
            assert sels[vc] < SET_COUNT or sels[vc] in (units.NEXT, units.OFF), u.key


# Steady units that can follow a transition into consonant class c: those
# whose first class is c or one of its palatalised classes.
FOLLOWERS = {}
for _pal, _plain in symbols.PALATAL_FOLD.items():
    FOLLOWERS.setdefault(_plain, {_plain}).add(_pal)


def check_markers(steady, trans, sets):
    """NEXT in an unvoiced row reads the following steady unit's first
    unvoiced selector: every steady unit that can follow the transition
    must have a set there.  A RING row must keep a set whose noise level
    turns weight 1 into a gain of 0, so that the filter only rings down."""
    for t in trans:
        if any(sel == units.NEXT for _, _, sel in t.unvoiced):
            followers = FOLLOWERS.get(t.key[1], {t.key[1]})
            nxt = [s for s in steady if s.key[0] in followers]
            assert nxt, t.key
            for s in nxt:
                assert s.unvoiced and isinstance(s.unvoiced[0][2], str), \
                    (t.key, s.key)
        kept = None
        for _, p, n, sel in t.voiced:
            if isinstance(sel, str):
                kept = sel
            if p == 0 and n == units.RING:
                assert kept is not None, t.key
                level = sets[voice_sets.SET_INDEX[kept]]["noise_level"]
                assert level * units.RING // 4096 == 0, t.key


def chunk_sizes(pros, entries, breakpoints, selectors, sets, pulse, noise,
                bursts):
    prosody_payload = 9 + 10 * len(pros["contour"])
    prosody_payload = max(prosody_payload, 1202 + 2 * 9 + 2)
    dictionary = 6 + 8 * len(entries) + 4 * len(breakpoints) + len(selectors)
    return [64, 4 + prosody_payload, 4 + dictionary, 4 + 2 + 28 * len(sets),
            4 + 2 + 2 * len(pulse), 4 + 2 * len(noise),
            4 + 2 + 2 * sum(len(b) for b in bursts)]


# ---------------------------------------------------------------------------
# Output.

# The layout velmora2-voice writes, so that unpacking the packed image
# gives back these files byte for byte: objects one member per line, a
# value on one line when it fits in 100 columns, a record (an object of
# scalars and lists of at most 16 scalars) always on one line, long lists
# of numbers wrapped at 100 columns.
LINE_WIDTH = 100


def _is_scalar(v):
    return not isinstance(v, (list, dict))


def _compact(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, int):
        return str(v)
    if isinstance(v, str):
        return json.dumps(v)
    if isinstance(v, list):
        return "[" + ", ".join(_compact(x) for x in v) + "]"
    return "{" + ", ".join(json.dumps(k) + ": " + _compact(x)
                           for k, x in v.items()) + "}"


def _is_record(v):
    if not isinstance(v, dict):
        return False
    return all(_is_scalar(x) or (isinstance(x, list) and len(x) <= 16
                                 and all(map(_is_scalar, x)))
               for x in v.values())


def _members(obj, indent):
    inner = " " * (indent + 2)
    out = "{\n"
    items = list(obj.items())
    for i, (k, x) in enumerate(items):
        key = json.dumps(k)
        out += inner + key + ": " + _indented(x, len(inner) + len(key) + 2,
                                              len(inner))
        out += ",\n" if i + 1 < len(items) else "\n"
    return out + " " * indent + "}"


def _indented(v, column, indent):
    compact = _compact(v)
    if _is_scalar(v) or _is_record(v) or column + len(compact) <= LINE_WIDTH:
        return compact
    inner = " " * (indent + 2)
    if isinstance(v, dict):
        return _members(v, indent)
    out = "[\n"
    if all(map(_is_scalar, v)):
        line = ""
        for i, x in enumerate(v):
            item = _compact(x) + ("," if i + 1 < len(v) else "")
            if line and len(inner) + len(line) + 1 + len(item) > LINE_WIDTH:
                out += inner + line + "\n"
                line = ""
            line = line + " " + item if line else item
        out += inner + line + "\n"
    else:
        for i, x in enumerate(v):
            out += inner + _indented(x, len(inner), len(inner))
            out += ",\n" if i + 1 < len(v) else "\n"
    return out + " " * indent + "]"


def dump_json(obj):
    return _members(obj, 0) + "\n"


def build(t):
    """The generator's built-in voice, its units built with the template
    values t (units.timing)."""
    counts = count_transition_keys(paths.TRAIN_CORPUS)
    tkeys = choose_transitions(counts)
    steady, trans = build_units(tkeys, t)
    swells = add_swells(steady, trans)
    entries, breakpoints, selectors = layout(steady + trans)
    pulse = excitation.pulse_table()
    noise = excitation.noise_table()
    bursts = excitation.burst_tables()
    sets = voice_sets.build_sets(pulse, noise)
    voice_sets.check_interpolations(sets)
    pros = prosody.prosody_json()
    return {
        "counts": counts, "tkeys": tkeys, "swells": swells, "steady": steady, "trans": trans,
        "entries": entries, "breakpoints": breakpoints,
        "selectors": selectors, "pulse": pulse, "noise": noise,
        "bursts": bursts, "sets": sets, "prosody": pros,
    }


def validate(v):
    check_units(v["steady"], v["trans"], v["entries"], v["breakpoints"],
                v["selectors"])
    check_markers(v["steady"], v["trans"], v["sets"])
    assert len(v["sets"]) == SET_COUNT
    assert len(v["pulse"]) == excitation.PULSE_LEN
    assert len(v["noise"]) == excitation.NOISE_LEN
    assert len(v["bursts"]) == BURST_COUNT
    assert all(len(b) == excitation.BURST_LEN for b in v["bursts"])
    for table in [v["pulse"], v["noise"]] + v["bursts"]:
        assert all(-32768 <= s <= 32767 for s in table)
    sizes = chunk_sizes(v["prosody"], v["entries"], v["breakpoints"],
                        v["selectors"], v["sets"], v["pulse"], v["noise"],
                        v["bursts"])
    assert sizes == CHUNK_SIZES, sizes
    assert sum(sizes) == IMAGE_SIZE


def write(v, out):
    os.makedirs(out, exist_ok=True)
    ns = STEADY_COUNT
    files = {
        "prosody.json": v["prosody"],
        "units.json": {"steady": v["entries"][:ns],
                       "transition": v["entries"][ns:],
                       "breakpoints": v["breakpoints"],
                       "selectors": v["selectors"]},
        "sets.json": {"sets": [{k: s[k] for k in ("lsp", "pulse_level",
                                                     "noise_level", "spare")}
                                  for s in v["sets"]],
                         "trailing_hex": ""},
        "pulse.json": {"pulse_ratio": 128, "samples": v["pulse"],
                       "trailing_hex": ""},
        "noise.json": {"samples": v["noise"], "trailing_hex": ""},
        "bursts.json": {"bursts": v["bursts"], "trailing_hex": ""},
    }
    for name, obj in files.items():
        with open(os.path.join(out, name), "w", encoding="ascii") as f:
            f.write(dump_json(obj))


def report(v):
    counts = v["counts"]
    total = sum(counts.values())
    covered = sum(counts[k] for k in v["tkeys"])
    print("transition keys seen: %d, lookups %d, covered by units %d (%.2f%%)"
          % (len(counts), total, covered, 100.0 * covered / total))
    left = sorted(k for k in counts if k not in v["tkeys"])
    print("left to the fallback:", left)
    print("breakpoint rows %d, selector bytes %d, swell rows %d"
          % (len(v["breakpoints"]), len(v["selectors"]), v["swells"]))

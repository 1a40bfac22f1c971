"""Builds the large voice's text form (by default into
build/voicelab/voices/large/).

    python3 -m voicelab build large [--recipe NAME|FILE] [--out DIR]
        [--report] [OPTIONS]

The large voice has the built-in voice's format and unit templates
(voicelab/voice) but none of its size limits: 254 transition keys besides
the fallback, chosen by counting the keys that the reference's own readings
of the training sentences look up, no shared or padded rows, and up to 251
spectral sets.  Besides the 32 sets of the built-in voice it has sets for
sounds in context, each the LPC envelope of its own class of labelled
training segments:

    O.v.g   the first 30 ms of vowel v after a consonant of group g
    V.v.g   the middle half of vowel v after group g
    E.v.g   the last 30 ms of vowel v before group g (or a pause)
    C.x.v   the consonant set x (a nasal murmur, fricative noise, flap,
            glide, voice bar) before vowel v
    B.x.v   the first half of consonant x after vowel v (transitions)
    M.c     the moraic nasal of vowel class c (7, 8, 9) after a vowel
    A.x.v   the release and aspiration of plosive x before vowel v
    N.g     the moraic nasal before group g

A unit's rows take the context set where its template uses the plain one
and the context has enough training frames; context sets with the most
frames come first when more are asked for than fit.
"""

import argparse
import collections

from voicelab.analysis import analysis
from voicelab.analysis import bursts
from voicelab.analysis import lsp
from voicelab.analysis import pulse
from voicelab.artefacts import contour_shapes
from voicelab.artefacts import fitted_sets
from voicelab.artefacts import obstruent_values
from voicelab.artefacts import timing
from voicelab.artefacts import unit_changes
from voicelab.build import default as build_voice
from voicelab.build import options as build_options
from voicelab.build.measured import (
    measured_durations,
    transition_keys)
from voicelab.corpus import reference
from voicelab.corpus import training_set
from voicelab.voice import contours
from voicelab.voice import generator as voicegen
from voicelab.voice import units
from voicelab.voice import voice_sets

MAX_SETS = 251
MIN_FRAMES = 24
DICTIONARY_LIMIT = 32767 - 4
OFFSET_LIMIT = 4096
VOWELS = "aiueo"
# The pitch fields of the large voice's prosody block (base, scaled base,
# gain, question rise) are the generator's times this factor; every pitch
# scales with it and the melody in semitones stays.  1.0 keeps the
# generator's register (the built-in voice's, about 286 Hz median on the
# training sentences where the reference speaker's is 115 Hz); the README
# ("The large voice's register", in the history note) gives what lower
# factors measured.  Fitted sets carry the register they were fitted at.
REGISTER = 1.0

# Consonant groups, by reference phone and by the voice's consonant class.
PHONE_GROUP = {
    "p": "pb", "b": "pb", "m": "m", "t": "td", "d": "td", "n": "n",
    "k": "kg", "g": "kg", "s": "sz", "z": "sz", "ts": "sz",
    "sh": "sh", "ch": "sh", "j": "sh", "h": "h", "f": "f", "r": "r",
    "w": "w", "y": "pal", "ky": "pal", "gy": "pal", "ny": "pal", "hy": "pal",
    "my": "pal", "ry": "pal", "by": "pal", "py": "pal", "cl": "cl",
    "sil": "sil", "pau": "sil",
    "a": "vow", "i": "vow", "u": "vow", "e": "vow", "o": "vow", "N": "vow",
}
# The moraic nasal's vowel classes (7 before alveolars, 9 before labials,
# 8 elsewhere) and the reference phones after it.
NASAL_PLACE = {
    7: {"sh", "s", "d", "j", "n", "ny", "r", "ry", "t", "ts", "z"},
    9: {"p", "b", "m", "py", "by", "my"},
}
CLASS_GROUP = {
    31: "pb", 14: "pb", 27: "m", 35: "td", 17: "td", 29: "n", 25: "kg",
    20: "kg", 11: "sz", 40: "sz", 36: "sz", 18: "sz", 10: "sh", 16: "sh",
    24: "sh", 22: "h", 19: "f", 33: "r", 38: "w", 39: "pal", 32: "pal",
    15: "pal", 28: "pal", 30: "pal", 26: "pal", 21: "pal", 23: "pal",
    34: "pal", 37: "pal", 0: "sil",
}
# Plain consonant sets and the reference phones they are analysed from.
CONSONANT_PHONES = {
    "m": {"m"}, "n": {"n"}, "ny": {"ny"}, "r": {"r"}, "w": {"w"},
    "y": {"y"}, "s": {"s"}, "sh": {"sh"}, "c": {"ch", "ts"}, "f": {"f"},
    "z": {"z"}, "j": {"j"}, "vb": {"b", "d", "g"}, "H": {"h"},
}
# Aspiration sets of the voiceless plosives: unit class -> phones.
PLOSIVE_PHONES = {25: {"k"}, 26: {"ky"}, 35: {"t"}, 37: {"t"},
                  31: {"p"}, 32: {"py"}}
NASAL_PLACE_KEYS = (7, 8, 9)
# The kinds of context set in use, and two variants: "Esil" gives the
# transition from a vowel into a following vowel or moraic nasal the
# vowel's end before a pause (E.v.sil) instead of before a vowel (E.v.vow);
# "vow" adds V.v.vow for vowels after vowels, "Vsil" V.v.sil for vowels
# after a pause.  Measured on the held-out items (MCD dB / words %):
#   O V E C A N        11.37 / 58.9     ... + Esil        11.23 / 62.5
#   ... + Esil + B     11.20 / 62.5     ... + Esil + Vsil 11.23 / 60.7
#   ... + Esil + B + M 11.20 / 62.5     O V E C A N + vow 11.33 / 58.9
KINDS = {"O", "V", "E", "C", "A", "N", "B", "Esil"}
LOCI = {"lab", "alv", "velf", "velb", "pal"}
VOWEL_NAMES = {"a", "i", "u", "e", "o", "uf"}


# ---------------------------------------------------------------------------
# Segments of a context set: (phones, index) -> time span or None.

def _after(ph, k):
    return ph[k + 1][2] if k + 1 < len(ph) else "sil"


def _before(ph, k):
    return ph[k - 1][2] if k > 0 else "sil"


def _vowel_of(name):
    return "u" if name == "uf" else name


def span_rule(name):
    kind, *ctx = name.split(".")
    if kind in ("O", "V", "E"):
        v, g = ctx

        def f(ph, k):
            s, e, p = ph[k]
            if p != v or e - s < 0.04:
                return None
            if kind == "E":
                if PHONE_GROUP.get(_after(ph, k)) != g:
                    return None
                return max(s, e - 0.03), e
            if PHONE_GROUP.get(_before(ph, k)) != g:
                return None
            if kind == "O":
                return s, min(e, s + 0.03)
            return analysis._middle(s, e, 0.5)
        return f
    if kind == "C":
        x, v = ctx
        phones = CONSONANT_PHONES[x]

        def f(ph, k):
            s, e, p = ph[k]
            if p not in phones or e - s < 0.03 or _after(ph, k) != v:
                return None
            if x == "vb":
                return s, s + 0.5 * (e - s)
            return analysis._middle(s, e, 0.6)
        return f
    if kind == "A":
        x, v = ctx
        phones = PLOSIVE_PHONES[int(x)]

        def f(ph, k):
            s, e, p = ph[k]
            if p not in phones or _after(ph, k) != v:
                return None
            return s + 0.6 * (e - s), e
        return f
    if kind == "M":
        place = int(ctx[0])

        def f(ph, k):
            s, e, p = ph[k]
            if p != "N" or e - s < 0.03:
                return None
            nxt = _after(ph, k)
            here = next((c for c, ps in NASAL_PLACE.items() if nxt in ps), 8)
            return analysis._middle(s, e, 0.6) if here == place else None
        return f
    if kind == "B":
        x, v = ctx
        phones = CONSONANT_PHONES[x]

        def f(ph, k):
            s, e, p = ph[k]
            if p not in phones or e - s < 0.03 or _before(ph, k) != v:
                return None
            return s, s + 0.5 * (e - s)
        return f
    if kind == "N":
        g = ctx[0]

        def f(ph, k):
            s, e, p = ph[k]
            if p != "N" or e - s < 0.03 or PHONE_GROUP.get(_after(ph, k)) != g:
                return None
            return analysis._middle(s, e, 0.6)
        return f
    raise AssertionError(name)


def analyse(items, signals, name, weight=None):
    spans = analysis.spans_by_rule(items, signals, span_rule(name))
    r, frames = analysis.pooled_autocorrelation(spans, weight)
    if frames < MIN_FRAMES:
        return None, frames
    a = analysis.lpc_from_autocorrelation(r)
    return lsp.lsf_to_q15(lsp.poly_to_lsf(a)), frames


# ---------------------------------------------------------------------------
# Which context set a template row asks for.

def context_name(unit, row, base, unvoiced=False):
    """The context set for a row of `unit` whose template set is `base`;
    None keeps the plain set."""
    n = _context_name(unit, row, base, unvoiced)
    if n is None or n.split(".")[0] not in KINDS:
        return None
    if n.endswith(".vow") and "vow" not in KINDS:
        return None
    if n.startswith("V.") and n.endswith(".sil") and "Vsil" not in KINDS:
        return None
    return n


def _context_name(unit, row, base, unvoiced=False):
    first, second = unit.key
    steady = unit.steady
    if steady and 14 <= first and second in units.VOWEL_SET:
        v = units.VOWEL_SET[second]
        g = CLASS_GROUP.get(first)
        if unvoiced and first in PLOSIVE_PHONES:
            return "A.%d.%s" % (first, v)
        if base in LOCI:
            return "O.%s.%s" % (v, g)
        if base in VOWEL_NAMES and _vowel_of(base) == v:
            return "V.%s.%s" % (v, g)
        if base in CONSONANT_PHONES and not unvoiced:
            return "C.%s.%s" % (base, v)
        if base in ("H", "c") and unvoiced and first == 22:
            return "C.H.%s" % v
        return None
    if steady and 10 <= first <= 11 and second in units.VOWEL_SET:
        v = units.VOWEL_SET[second]
        if base in LOCI:
            return "O.%s.%s" % (v, CLASS_GROUP[first])
        if base in VOWEL_NAMES:
            return "V.%s.%s" % (v, CLASS_GROUP[first])
        if base in CONSONANT_PHONES:
            return "C.%s.%s" % (base, v)
        return None
    if steady and first == 0 and second in units.VOWEL_SET and base in VOWEL_NAMES:
        return "V.%s.sil" % units.VOWEL_SET[second]
    if steady and 1 <= first <= 6 and second in units.VOWEL_SET and row >= 1 \
            and base in VOWEL_NAMES and first != second:
        return "V.%s.vow" % units.VOWEL_SET[second]
    if steady and 1 <= first <= 5 and second in NASAL_PLACE_KEYS and row >= 1:
        return "M.%d" % second
    if not steady and 1 <= first <= 5 and row == 0:
        g = CLASS_GROUP.get(second, "sil")
        if second == first and "Esil" not in KINDS:
            g = "vow"
        return "E.%s.%s" % (units.VOWEL_SET[first], g)
    if not steady and 1 <= first <= 5 and base in CONSONANT_PHONES:
        return "B.%s.%s" % (base, units.VOWEL_SET[first])
    if not steady and first == 6 and row == 0:
        return "N.%s" % CLASS_GROUP.get(second, "sil")
    return None


def plan_sets(all_units, items, signals, weights, report):
    """The context sets to analyse and keep: name -> (cosines, frames, plain
    set).  A context set of u is analysed with u's source weight; those of
    o are not (with o's weight the output's o F1 measured -14 % against the
    reference, +2 % without)."""
    wanted = collections.Counter()
    for u in all_units:
        for i, r in enumerate(u.voiced):
            if isinstance(r[3], str):
                n = context_name(u, i, r[3])
                if n:
                    wanted[(n, r[3])] += 1
        for r in u.unvoiced:
            if isinstance(r[2], str):
                n = context_name(u, 0, r[2], unvoiced=True)
                if n:
                    wanted[(n, r[2])] += 1
    analysed = {}
    for (n, base) in sorted(wanted):
        if n in analysed:
            continue
        q, frames = analyse(items, signals, n,
                            weights.get(base) if base == "u" else None)
        if q is not None:
            analysed[n] = (q, frames, base)
    ranked = sorted(analysed.items(), key=lambda kv: -kv[1][1])
    room = MAX_SETS - len(voice_sets.SET_DEFS)
    chosen = dict(ranked[:room])
    if report:
        print("context sets wanted %d, analysed %d, kept %d"
              % (len(set(n for n, _ in wanted)), len(analysed), len(chosen)))
    return chosen


# ---------------------------------------------------------------------------
# The voice.


def with_measured_vot(t, items, report=False):
    """The template values t with the voiceless plosives waiting the
    reference's voice onset time after their release (the template adds
    vot_high before i and u itself)."""
    table = bursts.voice_onset_times(items)
    measured = {}
    for cc in units.VOICELESS_STOP:
        for vc, v in units.VOWEL_SET.items():
            got = bursts.vot_for(table, cc, v)
            if got is not None:
                measured[(cc, vc)] = max(bursts.MIN_VOT,
                                         got - (40 if vc in (2, 3) else 0))
    if report:
        print("voice onset times:", {k: int(v) for k, v in sorted(table.items())})
    return dict(t, measured_vot=measured)


CLOSURE_GROUP = {25: "k", 26: "k", 35: "t", 37: "t", 31: "p", 32: "p",
                 16: "ch", 36: "ts"}


def use_measured_closures(trans, items, report=False):
    """Closure transitions after a vowel or the moraic nasal last as long
    as the reference's closures: the silent row moves to the measured
    closure after the voicing stops."""
    table = bursts.closure_times(items)
    changed = 0
    for u in trans:
        first, cc = u.key
        g = CLOSURE_GROUP.get(cc)
        if u.kind != "closure" or not 1 <= first <= 6 or g not in table:
            continue
        off = u.voiced[1][0]
        d = int(round(min(820, max(off + 64, table[g]))))
        u.voiced[-1] = (d,) + tuple(u.voiced[-1][1:])
        u.duration = d
        changed += 1
    if report:
        print("closures:", {k: int(v) for k, v in sorted(table.items())},
              "units changed", changed)


def build(items, signals, t, report=False, retime=False, cut_bursts=True,
          measured_vot=False, measured_closures=False,
          pulse_kind=pulse.DEFAULT_KIND, fitted=None, register=REGISTER,
          designed_fallback=False, aligned=False):
    """The large voice, its units built with the template values t
    (units.timing); fitted (fitted_sets.load) replaces the analysed sets'
    LSPs and levels by the ones fitted in closed loop.  aligned: as in
    build.default.voice_of."""
    if measured_vot:
        t = with_measured_vot(t, items, report)
    tkeys, counts = transition_keys(items)
    steady, trans = voicegen.build_units(tkeys, t)
    if retime:
        measured_durations(items, steady, trans, report)
    if measured_closures:
        use_measured_closures(trans, items, report)
    base = voicegen.build(t)
    base["prosody"] = contours.prosody_json(items, agreeing=aligned)
    for key in ("gain", "scaled_base", "base", "question_rise"):
        base["prosody"][key] = int(round(base["prosody"][key] * register))
    pulse.use_pulse(base, items, signals, pulse_kind)
    sets = build_voice.build_sets(
        items, signals, base["pulse"], base["noise"],
        fallback=base["sets"] if designed_fallback else None)
    index = {s["name"]: i for i, s in enumerate(sets)}
    for u in steady:
        u.steady = True
    for u in trans:
        u.steady = False
    chosen = plan_sets(steady + trans, items, signals,
                       build_voice.source_weights(base["pulse"]), report)
    for n, (q, frames, plain) in sorted(chosen.items()):
        lsp.check_set(q, n)
        _, _, pt, nt = voice_sets.SET_DEFS[voice_sets.SET_INDEX[plain]]
        pl, nl = voice_sets.levels(q, base["pulse"], base["noise"], pt, nt)
        assert 0 < pl < 32768 and 0 < nl < 32768, n
        index[n] = len(sets)
        sets.append({"name": n, "lsp": q, "pulse_level": pl,
                     "noise_level": nl, "spare": [0, 0, 0, 0]})
    assert len(sets) <= MAX_SETS
    if fitted is not None:
        fitted_sets.apply(sets, fitted)
        for s in sets:
            lsp.check_set(s["lsp"], s["name"])
    v = dict(base)
    if cut_bursts:
        v["bursts"] = bursts.burst_tables(items, report, screened=aligned)
    v.update({"sets": sets, "tkeys": tkeys, "counts": counts,
              "index": index})
    v = assemble(v, steady, trans)
    if report:
        total = sum(counts.values())
        covered = sum(counts[k] for k in tkeys)
        print("sets %d, transition units %d, breakpoint rows %d, selector "
              "bytes %d, dictionary %d bytes; reference lookups covered "
              "%d of %d" % (len(sets), len(trans), len(v["breakpoints"]),
                            len(v["selectors"]), dictionary_size(v), covered,
                            total))
    return v


def assemble(v, steady, trans):
    """The unit dictionary of the voice v (its sets and their index by
    name) for these units, checked."""
    index = v["index"]
    for u in steady:
        u.steady = True
    for u in trans:
        u.steady = False

    def code(u, i, s, unvoiced=False):
        if not isinstance(s, str):
            return s
        n = context_name(u, i, s, unvoiced)
        return index[n] if n in index else index[s]

    def selectors_of(u):
        sel = [code(u, i, r[3]) for i, r in enumerate(u.voiced)]
        sel += [code(u, 0, r[2], True) for r in u.unvoiced]
        if u.burst:
            sel.append(u.selectors()[-1])
        return sel

    entries, breakpoints, selectors = layout(steady + trans, selectors_of)
    v = dict(v)
    v.update({"steady": steady, "trans": trans, "entries": entries,
              "breakpoints": breakpoints, "selectors": selectors})
    check(v)
    return v


def layout(unit_list, selectors_of):
    """Entries, breakpoint rows and selectors of the units, in their order:
    a unit whose rows equal an earlier unit's shares that unit's block,
    every other unit's rows follow the table (no padding and no other
    sharing, unlike the built-in voice's voicegen.layout); selectors_of(u)
    gives the selectors of unit u."""
    entries, breakpoints, selectors = [], [], []
    place = {}
    for u in unit_list:
        rows = tuple(tuple(r) for r in u.rows())
        if rows not in place:
            place[rows] = len(breakpoints)
            breakpoints.extend([list(r) for r in rows])
        entries.append({"key": list(u.key), "duration": u.duration,
                        "voiced_rows": len(u.voiced),
                        "unvoiced_rows": len(u.unvoiced),
                        "burst": u.burst is not None,
                        "breakpoint_offset": place[rows],
                        "selector_offset": len(selectors)})
        selectors.extend(selectors_of(u))
    return entries, breakpoints, selectors


def base_voice(t, cache=reference.DEFAULT_CACHE, register=REGISTER):
    """The large voice as built by main with the template values t, for
    units rebuilt from other ones (with_units), at the register given."""
    reference.build(cache, corpora={"train": None})
    items = training_set.load_training(cache, build_voice.ANALYSED)
    signals = analysis.load_signals(items)
    return build(items, signals, t, register=register)


def with_units(base, t):
    """The voice base with its units rebuilt from the template values t."""
    steady, trans = voicegen.build_units(base["tkeys"], t)
    return assemble(base, steady, trans)


def dictionary_size(v):
    return 6 + 8 * len(v["entries"]) + 4 * len(v["breakpoints"]) \
        + len(v["selectors"])


def check(v):
    """The format's limits and the unit rules of the built-in voice that
    hold here as well."""
    nsets = len(v["sets"])
    assert dictionary_size(v) <= DICTIONARY_LIMIT
    assert len(v["trans"]) <= 255 and len(v["steady"]) <= 255
    assert v["steady"][0].key == (0, 0)
    assert v["trans"][0].key == voicegen.FALLBACK_KEY
    b0 = v["breakpoints"][v["entries"][0]["breakpoint_offset"]]
    assert b0[1] == 0 and b0[2] == 0
    for u, e in zip(v["steady"] + v["trans"], v["entries"]):
        assert e["breakpoint_offset"] < OFFSET_LIMIT, u.key
        assert e["selector_offset"] < OFFSET_LIMIT, u.key
        n = e["voiced_rows"] + e["unvoiced_rows"] + (1 if e["burst"] else 0)
        sels = v["selectors"][e["selector_offset"]:e["selector_offset"] + n]
        assert sels[0] < nsets or sels[0] == units.OFF, u.key
        for s in sels[:e["voiced_rows"] + e["unvoiced_rows"]]:
            assert s < nsets or s >= 252, u.key
        # A RING row keeps the last set: it must turn weight 1 into gain 0.
        kept = None
        for r, s in zip(u.voiced, sels):
            if s < nsets:
                kept = s
            if r[1] == 0 and r[2] == units.RING:
                assert v["sets"][kept]["noise_level"] < 4096, u.key
    pairs = set()
    for u, e in zip(v["steady"] + v["trans"], v["entries"]):
        sels = [s for s in v["selectors"][e["selector_offset"]:
                                          e["selector_offset"] + len(u.voiced)]
                if s < nsets]
        pairs.update(zip(sels, sels[1:]))
    for a, b in sorted(pairs):
        for w in (32, 64, 96):
            lsp.check_set(lsp.interpolate_q15(v["sets"][a]["lsp"],
                                              v["sets"][b]["lsp"], w),
                          "%s/%s" % (v["sets"][a]["name"], v["sets"][b]["name"]))


def voice_of(items, signals, t, recipe, report=False, retime=False,
             cut_bursts=True, measured_vot=False, measured_closures=False,
             pulse_kind=pulse.DEFAULT_KIND, fitted_contours=False,
             designed_fallback=False, aligned=False):
    """The large voice's text form from the labelled speech items (build;
    with designed_fallback, a set the speech has no segments for is the
    designed one; aligned as in build), at the recipe's register, with the
    recipe's fitted files applied."""
    fitted = fitted_sets.load(recipe.sets)
    assert recipe.sets is None or fitted is not None, \
        "no fitted sets at " + recipe.sets
    assert fitted is None or fitted["register"] == recipe.register, \
        "the sets were fitted at register %s" % fitted["register"]
    v = build(items, signals, t, report, retime, cut_bursts, measured_vot,
              measured_closures, pulse_kind, fitted, recipe.register,
              designed_fallback, aligned)
    if recipe.units:
        v = unit_changes.apply_fitted(v, recipe.units)
        check(v)
    if recipe.obstruents:
        v = obstruent_values.apply(v, obstruent_values.load_kept(
            recipe.obstruents))
        check(v)
    if fitted_contours:
        contour_shapes.apply_fitted(v["prosody"], "large")
    return v


def main():
    ap = argparse.ArgumentParser()
    build_options.add_shared(ap, "large")
    ap.add_argument("--measured-vot", action="store_true",
                    help="voice onset times of the plosives from the "
                         "training speech")
    ap.add_argument("--measured-closures", action="store_true",
                    help="closure lengths of the plosives from the "
                         "training speech")
    args = ap.parse_args()
    recipe = build_options.recipe_of(args)
    t = units.timing(timing.load(recipe.timing))
    reference.build(args.cache, corpora={"train": None})
    items = training_set.load_training(args.cache, build_voice.ANALYSED)
    signals = analysis.load_signals(items)
    v = voice_of(items, signals, t, recipe, args.report,
                 args.measured_durations, not args.template_bursts,
                 args.measured_vot, args.measured_closures, args.pulse,
                 args.fitted_contours)
    out = build_options.out_dir(args, recipe)
    voicegen.write(v, out)
    build_options.copy_header(recipe, out)
    print("wrote", out)


if __name__ == "__main__":
    main()

"""Builds the built-in voice's text form with spectral sets analysed from
the reference speech.

    python3 -m voicelab build default [--recipe NAME|FILE] [--out DIR]
        [--preemphasis K] [--cache DIR] [--report] [OPTIONS]

The unit dictionary (which units exist, their breakpoint tracks, the row
sharing that fits the tables), the noise and prosody come from the voice
generator in voicelab/voice, whose checks of every size and count run
before anything is written; the pitch pulse is derived from the training
speech (analysis/pulse.py), the bursts are cut from it (analysis/bursts.py), the 31 spectral
sets after the fixed first one are replaced by LPC envelopes of the
labelled training speech (analysis/analysis.py), and their levels are sized by the
generator's own rule.  The recipe (recipes/default.toml) names the fitted
files applied on top, and the header.json copied into DIR.
"""

import argparse

from voicelab.analysis import analysis
from voicelab.analysis import lsp
from voicelab.analysis import pulse
from voicelab.artefacts import contour_shapes
from voicelab.artefacts import fitted_sets
from voicelab.artefacts import obstruent_values
from voicelab.artefacts import timing
from voicelab.artefacts import unit_changes
from voicelab.build import measured
from voicelab.build import options as build_options
from voicelab.corpus import reference
from voicelab.corpus import training_set
from voicelab.voice import contours
from voicelab.voice import generator as voicegen
from voicelab.voice import units
from voicelab.voice import voice_sets


# Sets analysed with the pulse's shape partly taken out of the speech
# (analysis.source_weight).  The pulse's spectrum rises up to about 500 Hz
# and pulls a broad, low F1 upwards: with o analysed as the others, its set
# has F1 454 Hz, the reference's o measures 451 Hz, and our output's o
# measured 521 Hz.  Held-out MCD dB / words % / o F1, F2 against the
# reference, by the strength for o alone: none 11.85 / 48.2 / +15 %, +3 %;
# 0.5 11.78 / 48.2 / +8, -3; 0.7 11.73 / 48.2 / +4, -7; 0.8 11.71 / 48.2 /
# -3, -8; 0.9 11.69 / 48.2 / -9, -9; 1 11.67 / 50.0 / -12, -10.  The
# same at 0.5 for all vowel sets (a, i, u, e, o, uf, schwa) gives 11.64 /
# 42.9 with a F1 -10 % and e F1 -14 %.  u at 0.8 beside o (measured on
# undithered reference files, where o alone gives 11.79 / 48.2 with u
# +11 %, +80 %: the u set's second resonance was about 1000 Hz wide and
# the tracker took 1.9 or 3.2 kHz): 11.76 / 50.0 with u +2 %, +8 %; o and
# u at 1.0: 11.72 / 50.0 with o -12 %, -10 %.  The other vowels are left
# alone.  (These figures were taken with the generator's pulse.)  With the
# pulse derived from the speech (analysis/pulse.py), without u weighted the output's
# u F1/F2 read +11/+13 % in the built-in voice and +8/+14 % in the large
# one (11.57 dB / 53.6 % and 11.08 / 67.9), with it +3/+9 and +8/+11
# (11.53 / 53.6 and 11.08 / 67.9).
# u at 1.0 (o at 0.8), with the derived pulse: 11.50 / 55.4 with u +0/+10
# against 11.50 / 53.6 with u -1/+13 at 0.8; 0.6: 11.52 / 51.8, u +1/+14.
# Set name -> strength.
SOURCE_WEIGHTED = {"o": 0.8, "u": 1.0}


# The training corpora the sets, pulse, bursts and contours are analysed
# from.
ANALYSED = ("train",)


def analysed_cosines(items, signals, name, weight=None):
    a, frames = analysis.analyse_set(items, signals, name, weight)
    if a is None:
        return None, 0
    return lsp.lsf_to_q15(lsp.poly_to_lsf(a)), frames


def source_weights(pulse, weighted=SOURCE_WEIGHTED):
    """Set name -> spectral weight (analysis.source_weight) of the sets
    analysed with the pulse's shape partly taken out."""
    return {name: analysis.source_weight(pulse, strength)
            for name, strength in weighted.items()}


def build_sets(items, signals, pulse, noise, report=False,
               weighted=SOURCE_WEIGHTED, fallback=None):
    """The 32 sets; those named in weighted are analysed with that share of
    the pulse's shape taken out (analysis.source_weight).  A set the speech
    has no segments for takes the one of fallback (the generator's
    designed sets) where it is given."""
    weights = source_weights(pulse, weighted)
    sets = []
    for name, _, pulse_target, noise_target in voice_sets.SET_DEFS:
        if name == "H":
            q, frames = list(voice_sets.FIRST_SET), 0
        else:
            q, frames = analysed_cosines(
                items, signals, name, weights.get(name))
            if q is None and fallback is not None:
                q = list(fallback[len(sets)]["lsp"])
                print("set %s: no segments, the designed one" % name)
            assert q is not None, "no training segments for set %s" % name
        lsp.check_set(q, name)
        pulse_level, noise_level = voice_sets.levels(
            q, pulse, noise, pulse_target, noise_target)
        assert 0 < pulse_level < 32768 and 0 < noise_level < 32768, name
        sets.append({"name": name, "lsp": q, "pulse_level": pulse_level,
                     "noise_level": noise_level, "spare": [0, 0, 0, 0]})
        if report:
            print("set %-5s frames %5d  lsp %s  levels %d %d"
                  % (name, frames, q, pulse_level, noise_level))
    voice_sets.check_interpolations(sets)
    return sets


def set_resonances(q):
    """Resonances (Hz, rising) of a set: the pole angles of its filter
    with bandwidths below 500 Hz."""
    import numpy as np
    roots = [z for z in np.roots(lsp.q15_to_poly(q)) if z.imag > 0]
    out = []
    for z in roots:
        f = np.angle(z) * lsp.FS / (2 * np.pi)
        bw = -np.log(abs(z)) * lsp.FS / np.pi
        if f > 150 and bw < 500:
            out.append(f)
    return sorted(out)


def relayout(v, items, reference_keys, measured_durations, report, t):
    """Rebuilds the unit dictionary with transition keys counted on the
    reference's readings of the training sentences and/or steady unit
    durations measured on them, then pads and shares rows to the fixed
    table sizes as the generator does; t: the template values
    (units.timing)."""
    tkeys = v["tkeys"]
    if reference_keys:
        tkeys, _ = measured.transition_keys(
            items, voicegen.TRANSITION_COUNT - 1)
    steady, trans = voicegen.build_units(tkeys, t)
    if measured_durations:
        measured.measured_durations(items, steady, trans, report)
    v["swells"] = voicegen.add_swells(steady, trans)
    v["entries"], v["breakpoints"], v["selectors"] = voicegen.layout(
        steady + trans)
    v.update({"steady": steady, "trans": trans, "tkeys": tkeys})


def base_voice(t, cache=reference.DEFAULT_CACHE):
    """Everything of the built-in voice but its units: the generator's
    voice with the fitted contour records, the derived pulse, cut bursts
    and analysed sets (the unit timings do not change any of them); its
    units are built with the template values t (units.timing)."""
    reference.build(cache, corpora={"train": None})
    items = training_set.load_training(cache, ANALYSED)
    signals = analysis.load_signals(items, analysis.PREEMPHASIS)
    v = voicegen.build(t)
    v["prosody"] = contours.prosody_json(items)
    pulse.use_pulse(v, items, signals, pulse.DEFAULT_KIND)
    from voicelab.analysis import bursts
    v["bursts"] = bursts.burst_tables(items)
    v["sets"] = build_sets(items, signals, v["pulse"], v["noise"])
    return v


def with_fitted_sets(sets, fitted):
    """The built-in voice's sets with the fitted ones (fitted_sets.load)
    put in, checked as the loader checks them: the first set unchanged,
    every set stable with its lines in order, every interpolation
    between them stable too."""
    fitted_sets.apply(sets, fitted)
    assert sets[0]["lsp"] == voice_sets.FIRST_SET
    for s in sets:
        lsp.check_set(s["lsp"], s["name"])
    voice_sets.check_interpolations(sets)
    return sets


def with_units(base, t):
    """The base voice with units built from the template values t
    (units.timing), laid out and checked as the generator does."""
    v = dict(base)
    steady, trans = voicegen.build_units(v["tkeys"], t)
    v["swells"] = voicegen.add_swells(steady, trans)
    v["entries"], v["breakpoints"], v["selectors"] = voicegen.layout(
        steady + trans)
    v.update({"steady": steady, "trans": trans})
    voicegen.validate(v)
    return v


def voice_of(items, signals, t, recipe, reference_keys=False,
             measured_durations=False, pulse_kind=pulse.DEFAULT_KIND,
             cut_bursts=True, report=False, weighted=SOURCE_WEIGHTED,
             fitted_contours=False, designed_fallback=False, aligned=False):
    """The built-in voice's text form from the labelled speech items (and
    their signals, analysis.load_signals): its units built with the
    template values t, the contour records, pulse, bursts and sets taken
    from the speech (with designed_fallback, the designed set where the
    speech has none), and the recipe's fitted files applied.  aligned:
    the items' phones come from the aligner and their readings from our
    front end, so the bursts and the contour records screen what they
    take (bursts.burst_tables, contours.prosody_json)."""
    v = voicegen.build(t)
    v["prosody"] = contours.prosody_json(items, agreeing=aligned)
    if reference_keys or measured_durations:
        relayout(v, items, reference_keys, measured_durations, report, t)
    pulse.use_pulse(v, items, signals, pulse_kind)
    if cut_bursts:
        from voicelab.analysis import bursts
        v["bursts"] = bursts.burst_tables(items, report, screened=aligned)
    v["sets"] = build_sets(items, signals, v["pulse"], v["noise"], report,
                           weighted, v["sets"] if designed_fallback else None)
    if recipe.sets:
        fitted = fitted_sets.load(recipe.sets)
        assert fitted is not None, "no fitted sets at " + recipe.sets
        with_fitted_sets(v["sets"], fitted)
    voicegen.validate(v)
    if recipe.units:
        v = unit_changes.apply_fitted(v, recipe.units)
        voicegen.validate(v)
    if recipe.obstruents:
        v = obstruent_values.apply_default(
            v, obstruent_values.load_kept(recipe.obstruents))
        voicegen.validate(v)
    if fitted_contours:
        contour_shapes.apply_fitted(v["prosody"], "default")
    return v


def main():
    ap = argparse.ArgumentParser()
    build_options.add_shared(ap, "default")
    ap.add_argument("--preemphasis", type=float,
                    default=analysis.PREEMPHASIS)
    ap.add_argument("--reference-keys", action="store_true",
                    help="transition keys counted on the reference's readings")
    ap.add_argument("--source-weight",
                    default=",".join("%s=%g" % kv for kv in SOURCE_WEIGHTED.items()),
                    help="comma-separated SET=STRENGTH: sets analysed with "
                         "that share of the pulse's shape taken out (dB "
                         "scale; '' for none)")
    args = ap.parse_args()
    weighted = {n: float(k) for n, k in
                (kv.split("=") for kv in args.source_weight.split(",") if kv)}
    recipe = build_options.recipe_of(args)

    t = units.timing(timing.load(recipe.timing))
    reference.build(args.cache, corpora={"train": None})
    items = training_set.load_training(args.cache, ANALYSED)
    signals = analysis.load_signals(items, args.preemphasis)
    v = voice_of(items, signals, t, recipe, args.reference_keys,
                 args.measured_durations, args.pulse,
                 not args.template_bursts, args.report, weighted,
                 args.fitted_contours)
    if args.report:
        for s in v["sets"][1:6]:
            f = set_resonances(s["lsp"])
            print("vowel %s: F1 %.0f Hz, F2 %.0f Hz" % (s["name"], f[0], f[1]))
    out = build_options.out_dir(args, recipe)
    voicegen.write(v, out)
    build_options.copy_header(recipe, out)
    print("wrote", out)


if __name__ == "__main__":
    main()

"""Closed-loop fitting of a voice's obstruent contrasts.

    python3 -m voicelab fit obstruents [--voice large|default]
        [--minutes N] [--rounds N] [--workers N] [--energy W]
        [--contrast-weight W] [--fresh] [--reset-steps] [--from-kept]
        [--variant NAME]
    python3 -m voicelab build large --obstruents STATE
    python3 -m voicelab build default --obstruents STATE

The large voice is built as it stands (its fitted template values, the
spectral sets of fit/sets.py and the per-unit changes of fit/units.py), and
a few values per consonant then change every unit of a family at once:

    vot_P       samples added to the voice onset time of the voiceless
                plosive P (k, t, p): the voicing, the vowel and the
                aspiration's end move later, the unit grows by as much
    asp_P       scale of P's aspiration weights (unvoiced path)
    burst_P     scale of P's burst gain (the devoiced P~ too)
    closure_P   samples added to the silent closure before P (k, t, p, and
                c for the affricates)
    leak        noise weight of the closures' rows after the voicing stops
                (0 and 1: silent, as built; the reference's closures lie
                about 20 dB under its vowels, not silent)
    vbar_in     scale of the voice bar's pulse weight in the closure
                before a voiced stop (also the prevoicing after silence)
    vclosure    samples added to that closure
    vbar_B      scale of the voice bar at the start of the voiced stop B
                (b, d, g) and vburst_B of its burst
    fric_F      samples added to the frication of F (s, sh, ch, ts)
    noise_F     scale of F's frication noise (transitions into s and sh
                too); burst_ch and burst_ts scale the affricates' bursts
    h_noise     scale of the breath of h
    hold_N      samples added to the murmur of the nasal N (m, n) before
                its vowel, nasal_N scale of the murmur's pulse weight (in
                the transition into N too)

A unit whose rows would break a rule (times out of order or past its
duration, a duration outside 64 to 1200 samples) keeps its rows for that
value; a block of rows that units of different families share is split,
so each family takes its own values.

The built-in voice (--voice default, as voicelab rebuild builds it) has
fixed table sizes and shares rows between units: its blocks change in
place, a block only when all the units sharing it read the same values
(apply_default), and its units keep to 200 to 820 samples with their
bursts inside.  Where it shares rows between consonants one value moves
them all (DEFAULT_TIES: b's for d and g, m's for n, ch's for ts), and
four values more fit its devoiced morae (dlen_stop, dlen_fric,
dnoise_stop, dnoise_fric); its rule also counts the devoicing pair words
among the contrast and asks that the quiet dips (measure/dips.py) grow
by at most one and the level difference (measure/levels.py) by at most
0.25 dB.  The loss is fit/templates.py's on its fixed training sample
(with --energy W its energy term at weight W; with --contrast-weight W
plus W times the pair hinge of the voicing, place and manner pair words;
the rule below is judged on fit/templates.py's loss alone).  The search
is fit/templates.py's coordinate descent:
every value is tried up and down at once (shifts by 24 samples, scales by
15 %), the moves that pay are combined when the combination beats the best
single one, a value whose move did not pay halves its step.

Every round logs the loss, the training words and pair words recognised
among the first 200 of each (fit/templates.py's figures), and the pair words of each
class recognised among the words of their own class; the held-out figures
are logged for the record and never steer the search.  The kept values
are those of the round that meets the rule fixed before the runs: the pair
words of the voicing, place and manner classes rise over round 0's, all
pair words fall by at most one point and the loss rises by at most 1 %;
among such rounds the one with the most of those pair words (then the
lowest loss).  State and kept values: build/voicelab/state/
VOICE-obstruents.json (`voicelab keep obstruents` writes the kept ones
for a recipe; a run
resumes from its current values unless --fresh), log:
build/voicelab/runs/VOICE-obstruents-log.jsonl.
"""

import argparse
import json
import multiprocessing
import os
import time

from voicelab import paths
from voicelab.analysis import dsp
from voicelab.artefacts import timing
from voicelab.artefacts import unit_changes
from voicelab.artefacts.obstruent_values import (
    DEFAULT_NEUTRAL,
    DEFAULT_SHIFTS,
    NEUTRAL,
    SHIFTS,
    apply,
    apply_default,
    block_family,
    load_kept,
    state_path)
from voicelab.build import recipes
from voicelab.corpus import reference
from voicelab.corpus import training_set
from voicelab.fit import loss as fit_loss
from voicelab.fit import search
from voicelab.fit import voice_builder
from voicelab.measure import evaluate
from voicelab.voice import units

VOICES = ("large", "default")
SHIFT_STEP = 24
MIN_SHIFT = 4
SCALE_STEP = 0.15
MIN_SCALE = 0.02
# The classes of corpus/pairs.txt the contrasts of this fit belong to.
CONTRAST_CLASSES = ("voicing", "place", "manner")
# The built-in voice's: its devoiced morae are fitted too.
DEFAULT_CLASSES = CONTRAST_CLASSES + ("devoicing",)


def log_path(voice, variant=None):
    name = "%s-obstruents%s-log.jsonl" % (voice,
                                          "-" + variant if variant else "")
    return paths.run_log(name)


# ---------------------------------------------------------------------------
# The edits.


def reach(v):
    """Per family value, the blocks and rows of the built-in voice it can
    move, and the blocks of its units it cannot (shared with another
    family): {family: [blocks, rows, blocked blocks]}."""
    allunits = v["steady"] + v["trans"]
    out = {}
    for bo, members in unit_changes.groups_of(v).items():
        fams = set(block_family(allunits[i], i < len(v["steady"]))
                   for i in members)
        e = v["entries"][members[0]]
        n = e["voiced_rows"] + e["unvoiced_rows"] + (1 if e["burst"] else 0)
        for f in fams - {None}:
            r = out.setdefault(" ".join(f), [0, 0, 0])
            if len(fams) == 1:
                r[0], r[1] = r[0] + 1, r[1] + n
            else:
                r[2] += 1
    return out


# ---------------------------------------------------------------------------
# The voice, the loss and the figures.

_S = {}


def base_voice(cache):
    """Text form and packed image of the large voice as voicelab rebuild
    makes it before its obstruent values (fitted template values, its
    recipe's sets and per-unit changes, build/recipes.py)."""
    from voicelab.analysis import analysis
    from voicelab.build import default as build_voice
    from voicelab.artefacts import fitted_sets
    from voicelab.build import large as large_voice
    recipe = recipes.load("large")
    fitted = fitted_sets.load(recipe.sets)
    t = units.timing(timing.load(recipe.timing))
    reference.build(cache, corpora={"train": None})
    items = training_set.load_training(cache, build_voice.ANALYSED)
    signals = analysis.load_signals(items)
    v = large_voice.build(items, signals, t, fitted=fitted,
                          register=fitted["register"])
    v = unit_changes.apply_fitted(v, recipe.units)
    large_voice.check(v)
    return v, voice_builder.image_of(v, recipe.header)


def default_base_voice(cache):
    """Text form and packed image of the built-in voice as voicelab rebuild
    makes it (its recipe's sets and per-unit changes, build/recipes.py)."""
    from voicelab.build import default as build_voice
    from voicelab.artefacts import fitted_sets
    from voicelab.voice import generator as voicegen
    recipe = recipes.load("default")
    v = build_voice.base_voice(units.timing(timing.load(recipe.timing)), cache)
    build_voice.with_fitted_sets(v["sets"], fitted_sets.load(recipe.sets))
    voicegen.validate(v)
    v = unit_changes.apply_fitted(v, recipe.units)
    voicegen.validate(v)
    return v, voice_builder.image_of(v, recipe.header)


def image_of(values):
    if _S.get("voice") == "default":
        from voicelab.voice import generator as voicegen
        v = apply_default(_S["v"], values)
        check, header = voicegen.validate, "default"
    else:
        from voicelab.build import large as large_voice
        v = apply(_S["v"], values)
        check, header = large_voice.check, "large"
    if v["entries"] is _S["v"]["entries"]:
        return _S["image"]
    try:
        check(v)
    except AssertionError:
        return None
    return voice_builder.image_of(v, recipes.load(header).header)


def _loss_of(values):
    image = image_of(values)
    if image is None:
        return float("inf")
    loss = fit_loss.loss_of(image, _S["loss"])
    if _S.get("contrast_weight"):
        loss += _S["contrast_weight"] * fit_loss.contrast_hinge(
            image, _S["loss"], _S["contrast"])
    return loss


def class_pairs(image, pool):
    """Pair words of each class recognised among their own class's words
    (per cent), and over the contrast classes together."""
    lib = fit_loss.library()
    L = _S["loss"]
    by_class = {}
    for i, it in enumerate(L.pairs):
        by_class.setdefault(fit_loss.pair_class(it), []).append(i)
    out, hit, n = {}, 0, 0
    for c, idx in sorted(by_class.items()):
        outs = [evaluate.Rendition(dsp.read_wav(
            lib.say(L.pairs[i]["phonetic"], image))).word_features
            for i in idx]
        found = evaluate.nearest(outs, [L.pair_refs[i].word_features
                                            for i in idx], pool)
        ok = sum(int(k == j) for j, k in enumerate(found))
        out[c] = round(100.0 * ok / len(idx), 1)
        if c in _S.get("classes", CONTRAST_CLASSES):
            hit, n = hit + ok, n + len(idx)
    out["contrast"] = round(100.0 * hit / max(1, n), 2)
    return out


def figures(image, pool, cache, heldout=True):
    L = _S["loss"]
    d = fit_loss.loss_of(image, L, detail=True)
    plain = fit_loss.loss_of(image, L, energy_weight=0.0)
    r = {"loss": round(d["loss"], 4), "loss_plain": round(plain, 4),
         "energy_db": d["energy_db"],
         "word_duration": round(d["word_duration"], 4),
         "sentence_duration": round(d["sentence_duration"], 4),
         "words": fit_loss.training_recognition(image, L.words, L.word_refs, pool),
         "pairs": fit_loss.training_recognition(image, L.pairs, L.pair_refs, pool),
         "class_pairs": class_pairs(image, pool)}
    if _S.get("voice") == "default":
        from voicelab.measure import dips
        from voicelab.measure import levels
        lib = fit_loss.library()
        if "dip_words" not in _S:
            _S["dip_words"] = dips.training_words(cache)
            _S["level_words"] = levels.training_words(cache, levels.ITEMS)
        r["dips"] = len(dips.dips_of(lib, image, _S["dip_words"])[1])
        r["levels"] = round(levels.level_error(levels.measure(
            _S["level_words"], [("v", image)], lib), "v"), 3)
    out = {"train": r}
    if heldout:
        out["heldout"] = fit_loss.held_out(image, cache, pool)
    return out


def meets_rule(start, now):
    """The rule fixed before the runs, on the training figures (for the
    built-in voice also: the quiet dips grow by at most one, the level
    difference by at most 0.25 dB)."""
    a, b = start["train"], now["train"]
    ok = (b["class_pairs"]["contrast"] > a["class_pairs"]["contrast"]
          and b["pairs"] >= a["pairs"] - 1.0
          and b["loss_plain"] <= 1.01 * a["loss_plain"])
    if "dips" in a:
        ok = ok and b["dips"] <= a["dips"] + 1 \
            and b["levels"] <= a["levels"] + 0.25
    return ok


# ---------------------------------------------------------------------------
# The search.

def moved(values, name, step):
    out = dict(values)
    if name in _S.get("shifts", SHIFTS):
        out[name] = max(0, values[name] + step) if name == "leak" \
            else values[name] + step
    else:
        out[name] = round(values[name] * (1 + step), 4)
    return out


def descend(values, steps, pool):
    neutral = _S.get("neutral", NEUTRAL)
    base = _loss_of(values)
    cands = []
    for n in sorted(neutral):
        for sign in (1, -1):
            cands.append((n, moved(values, n, sign * steps[n])))
    losses = pool.map(_loss_of, [c for _, c in cands])
    best = {}
    for (n, c), l in zip(cands, losses):
        if l < base and (n not in best or l < best[n][0]):
            best[n] = (l, c[n])
    for n in neutral:
        if n not in best:
            floor = MIN_SHIFT if n in _S.get("shifts", SHIFTS) else MIN_SCALE
            steps[n] = max(floor, steps[n] / 2)
            if n in _S.get("shifts", SHIFTS):
                steps[n] = int(round(steps[n]))
    return search.joined_moves(values, base, best, _loss_of)


ABOUT = {"large": "large voice obstruent values fitted by "
                  "fit/obstruents.py: 'kept' is what "
                  "voicelab build large --fitted-obstruents applies, 'current' "
                  "where the search stands",
         "default": "built-in voice obstruent values fitted by "
                    "fit/obstruents.py --voice default: "
                    "'kept' is what voicelab build default --fitted-obstruents "
                    "applies, 'current' where the search stands"}


def save(path, state):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(state, f, indent=1, sort_keys=True)
        f.write("\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--voice", choices=VOICES, default="large")
    ap.add_argument("--rounds", type=int, default=30)
    ap.add_argument("--minutes", type=float, default=0,
                    help="start no round after this many minutes")
    ap.add_argument("--workers", type=int, default=4)
    ap.add_argument("--energy", type=float, default=0.0, metavar="W",
                    help="weight per dB of fit/templates.py's energy term in the "
                         "search (the rule is judged without it)")
    ap.add_argument("--contrast-weight", type=float, default=0.0,
                    metavar="W", help="add W x the pair hinge of the "
                    "voicing, place and manner pair words to the search's "
                    "loss (the rule is judged without it)")
    ap.add_argument("--variant", metavar="NAME",
                    help="keep state and log under VOICE-obstruents-NAME "
                         "(the builders read only the plain name)")
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    ap.add_argument("--fresh", action="store_true",
                    help="start from the neutral values")
    ap.add_argument("--reset-steps", action="store_true",
                    help="resume from the saved values with the first "
                         "round's steps")
    ap.add_argument("--from-kept", action="store_true",
                    help="resume from the kept values instead of where the "
                         "search stood")
    args = ap.parse_args()
    state_file = state_path(args.voice, args.variant)
    log_file = log_path(args.voice, args.variant)
    reference.build(args.cache)
    _S["voice"] = args.voice
    if args.voice == "default":
        _S["v"], _S["image"] = default_base_voice(args.cache)
        _S.update(neutral=DEFAULT_NEUTRAL, shifts=DEFAULT_SHIFTS,
                  classes=DEFAULT_CLASSES)
    else:
        _S["v"], _S["image"] = base_voice(args.cache)
    neutral = _S.get("neutral", NEUTRAL)
    shifts = _S.get("shifts", SHIFTS)
    classes = _S.get("classes", CONTRAST_CLASSES)
    state = None
    if os.path.exists(state_file) and not args.fresh:
        with open(state_file, encoding="utf-8") as f:
            state = json.load(f)
    values = dict(neutral)
    if state:
        values.update(state["kept" if args.from_kept else "current"])
    elif not args.fresh:
        # No run of its own yet: from the values the voice ships with.
        values.update(load_kept(recipes.load(args.voice).obstruents))
    steps = {n: (SHIFT_STEP if n in shifts else SCALE_STEP) for n in neutral}
    if state and "steps" in state and not args.reset_steps:
        steps.update(state["steps"])
    with multiprocessing.Pool(args.workers) as pool:
        _S["loss"] = fit_loss.Loss(args.cache, pool, _S["image"],
                                   energy=args.energy)
    _S["contrast"] = fit_loss.contrast_pairs(_S["loss"].pairs, classes)
    _S["contrast_weight"] = args.contrast_weight
    started = time.time()
    with multiprocessing.Pool(args.workers) as pool:
        start = figures(_S["image"], pool, args.cache)
        if state and "start" in state:
            start = state["start"]
        rnd = state["round"] if state else 0

        def record(rnd, changed, fig):
            entry = dict({"round": rnd, "time": time.strftime("%H:%M:%S"),
                          "energy": args.energy,
                          "contrast_weight": args.contrast_weight,
                          "changed": changed,
                          "rule": meets_rule(start, fig)}, **fig)
            print(json.dumps(entry, ensure_ascii=False), flush=True)
            with open(log_file, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry, ensure_ascii=False) + "\n")
            return entry
        kept = state["kept"] if state else {}
        best = state.get("best") if state else None
        if not state:
            record(0, {}, start)
        for _ in range(args.rounds):
            if args.minutes and time.time() - started > 60 * args.minutes:
                break
            values, _, changed = descend(values, steps, pool)
            rnd += 1
            image = image_of(values)
            fig = figures(image, pool, args.cache)
            entry = record(rnd, changed, fig)
            score = (fig["train"]["class_pairs"]["contrast"],
                     -fig["train"]["loss_plain"])
            if entry["rule"] and (best is None or score > tuple(best)):
                best, kept = list(score), {
                    n: x for n, x in values.items() if x != neutral[n]}
            save(state_file, {"about": ABOUT[args.voice],
                              "kept": kept, "current": values,
                              "steps": steps, "round": rnd,
                              "start": start, "best": best})
            if not changed and all(
                    steps[n] <= (MIN_SHIFT if n in shifts else MIN_SCALE)
                    for n in neutral):
                break


if __name__ == "__main__":
    main()

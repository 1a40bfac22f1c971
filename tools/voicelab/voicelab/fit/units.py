"""Closed-loop fitting of each unit of a voice: its breakpoint times and
weights, its duration, its burst's start and gain and the set of its rows.

    python3 -m voicelab fit units --voice default|large
        [--minutes N] [--rounds N] [--workers N] [--fresh]
    python3 -m voicelab fit units --voice V --durations

fit/templates.py fits the template values that all units share; this tool starts
from the voice those give (build/default.py / build/large.py with the
recipe's timing) and moves the rows of single units.  Units that share
their breakpoint rows in the voice's tables (the built-in voice shares
rows to meet its fixed table sizes) form one group and are fitted once:
a move changes the shared rows of every member, so the sharing and every
table size stay.  The set chosen for a row is a byte of the selector table,
which no unit shares: it is fitted per unit.

Loss: the training sample and the per-item terms of fit/templates.py (the DTW
distance to the item's own reference, the hinges against competing
training words and the minimal-pair partner, the length term), taken item
by item with the weights that make their sum fit/templates.py's loss.  Each item is
indexed by the units its phonetic string looks up (the library's lookup
rules over the generator's symbol reader), so a group is scored on the
items that contain it, at most ITEMS_PER_GROUP of them.

Search: rounds of coordinate descent, every group on its own and groups in
parallel on the workers (each worker renders with the voice as it stood at
the start of the round plus its own group's moves).  Each tried move
(a row's time, a weight, the duration scale, a set) is kept when it lowers
the group's loss; at the end of a round all groups' kept moves are joined,
the whole sample's loss is measured, and if the joined voice lost against
the round's start only the better half of the groups' moves is kept (and
halved again while that loses).  Each round logs the training loss and,
for the record only, the held-out figures; the held-out items never steer
the search.

The fitted changes are stored relative to the template, per group keyed
by its members' unit keys, with the template rows they were fitted on
(build/voicelab/state/VOICE-units*.json; `voicelab keep units` writes
them for a recipe, whose builders apply them with apply_fitted); a group whose template changed
its row layout is dropped with a message, one whose row values changed
gets the same changes on its new rows.

--durations prints how the duration ratio of the training sample and the
held-out items divides into pauses, group-final lengthening, the closing
unit and the rest.
"""

import argparse
import copy
import json
import multiprocessing
import os
import random
import time

import numpy as np

from voicelab import paths
from voicelab.analysis import dsp
from voicelab.artefacts import kept
from voicelab.artefacts import obstruent_values
from voicelab.artefacts import timing
from voicelab.artefacts.unit_changes import (
    Group,
    _scale_weights,
    apply_changes,
    groups_of,
    load_state,
    unit_key)
from voicelab.build import recipes
from voicelab.corpus import reference
from voicelab.corpus import sample
from voicelab.corpus import training_set
from voicelab.fit import dictionary_image
from voicelab.fit import loss as fit_loss
from voicelab.fit import unit_durations
from voicelab.fit import voice_builder
from voicelab.measure import evaluate
from voicelab.voice import lookups
from voicelab.voice import units

SEED = 20261224
ITEMS_PER_GROUP = 24
SENTENCES_PER_GROUP = 8
# Share of the training sample kept out of the search: its loss decides
# which round's changes are kept.
VALIDATION_SHARE = 0.25
# The band the mean length ratios of the training words and sentences are
# pulled into (pauses included), and the weight of that pull.
BAND = (0.97, 1.03)
BAND_WEIGHT = 1000.0
# A move is kept when it lowers the group's loss by more than this.
MIN_GAIN = 1e-4


def _stem(args, tag=True):
    """File stem of the run's saved changes and log: changes fitted on the
    voice with the fitted sets (--fitted-sets) are kept apart from those
    fitted on the analysed sets, and a run with --tag NAME keeps its own
    (VOICE-units[-on-sets]-NAME)."""
    out = args.voice + ("-units-on-sets" if args.fitted_sets is not None
                        else "-units")
    if tag and args.tag:
        out += "-" + args.tag
    return out


def state_path(args, tag=True):
    """The run's state file (build/voicelab/state)."""
    return paths.state(_stem(args, tag) + ".json")


def start_path(args):
    """The changes the run starts from: its own saved ones, else the
    untagged run's, else the voice's recipe's."""
    for p in (state_path(args), state_path(args, tag=False)):
        if os.path.exists(p):
            return p
    return recipes.load(args.voice).units


def log_path(args):
    return paths.run_log(_stem(args) + "-log.jsonl")


# ---------------------------------------------------------------------------
# Groups of units sharing rows, and the moves on them.


NASAL_SETS = ("N", "n", "m", "ng", "ny")


def scale_nasals(v, groups, state, k):
    """The changes with the pulse weight of every voiced row that plays a
    nasal set in all its group's members scaled by k; (state, rows)."""
    names = [st.get("name") for st in v["sets"]]
    nasal = {i for i, n in enumerate(names) if n in NASAL_SETS}
    out, count = dict(state), 0
    for bo, g in groups.items():
        ch = copy.deepcopy(state.get(bo, g.fresh()))
        cols = []
        for r in range(g.layout[0][0]):
            sets = [ch["sets"].get("%d.%d" % (m, r), v["selectors"][
                v["entries"][m]["selector_offset"] + r]) for m in g.members]
            if g.rows[r][1] and all(x in nasal for x in sets):
                cols.append((r, 1))
        if cols:
            _scale_weights(ch, g, cols, k)
            assert g.realise(ch) is not None
            out[bo] = ch
            count += len(cols)
    return out, count


def scale_bursts(v, groups, state, k):
    """The changes with the gain of every burst row scaled by k (groups
    whose members all play a burst); (state, rows)."""
    out, count = dict(state), 0
    for bo, g in groups.items():
        vc, uc, burst = g.layout[0]
        if not burst or any(lay[2] != burst for lay in g.layout):
            continue
        ch = copy.deepcopy(state.get(bo, g.fresh()))
        _scale_weights(ch, g, [(vc + uc, 1)], k)
        if g.realise(ch) is not None:
            out[bo] = ch
            count += 1
    return out, count


def rescale_nasals(args):
    """Writes the untagged saved changes with the nasal rows' pulse weights
    scaled (--scale-nasals) under --tag (always from the untagged ones, so
    that a rerun does not scale twice)."""
    v = base_text_form(args.voice, args.cache, args.fitted_sets)
    groups = {bo: Group(v, bo, ms) for bo, ms in groups_of(v).items()}
    untagged = state_path(args, tag=False)
    state, _ = load_state(untagged if os.path.exists(untagged)
                          else recipes.load(args.voice).units, v, groups)
    extra = {}
    if args.scale_nasals:
        state, rows = scale_nasals(v, groups, state, args.scale_nasals)
        extra["nasal_scale"] = args.scale_nasals
        print("scaled the pulse weight of %d nasal rows by %g"
              % (rows, args.scale_nasals))
    if args.scale_bursts:
        state, rows = scale_bursts(v, groups, state, args.scale_bursts)
        extra["burst_scale"] = args.scale_bursts
        print("scaled the gain of %d burst rows by %g"
              % (rows, args.scale_bursts))
    save_state(state_path(args), v, groups, state, extra)
    print("wrote", state_path(args))


def families(v, voice):
    """Set index -> the sets a row holding it may take instead."""
    names = [s.get("name") for s in v["sets"]]
    if voice == "default":
        out = {}
        for fam in (["lab", "alv", "velf", "velb", "pal", "y", "schwa"],
                    ["N", "n", "m", "ng", "ny"]):
            idx = [names.index(n) for n in fam if n in names]
            out.update({i: idx for i in idx})
        return out
    # Large voice: a context set and its plain set stand for each other.
    plain = {}
    for i, n in enumerate(names):
        if n and "." in n:
            base = n.split(".")[1]
            if base in names:
                plain[i] = names.index(base)
    out = {}
    for c, p in plain.items():
        out.setdefault(c, []).append(p)
    return out


# ---------------------------------------------------------------------------
# Relative storage.

def _set_name(v, s):
    return v["sets"][s].get("name", str(s)) if s < len(v["sets"]) else str(s)


def save_state(path, v, groups, state, extra):
    """Writes the changes of state (and the fields of extra) to path."""
    out = {"about": kept.ABOUT["units"], "groups": []}
    for bo in sorted(state):
        ch, g = state[bo], groups[bo]
        if ch == g.fresh():
            continue
        sets = {}
        for k, s in sorted(ch["sets"].items()):
            m, r = map(int, k.split("."))
            sets.setdefault(unit_key(v, m), {})[str(r)] = _set_name(v, s)
        out["groups"].append({
            "units": g.keys, "template_rows": g.rows,
            "layout": [list(x) for x in g.layout],
            "scale": ch["scale"], "duration": ch["dd"],
            "rows": ch["rows"], "sets": sets})
    out.update(extra)
    with open(path, "w", encoding="utf-8") as f:
        f.write(kept.dumps(out, "groups"))


# ---------------------------------------------------------------------------
# The voice and the loss.

def base_text_form(voice, cache, sets_path=None):
    """The voice's text form with its recipe's template values, and with
    sets_path the fitted sets there ("" for the recipe's; the large voice
    at the register they were fitted at)."""
    recipe = recipes.load(voice)
    t = units.timing(timing.load(recipe.timing))
    fitted = None
    if sets_path is not None:
        from voicelab.artefacts import fitted_sets
        fitted = fitted_sets.load(sets_path or recipe.sets)
        assert fitted is not None, "no fitted sets at " + (sets_path or recipe.sets)
    if voice == "default":
        from voicelab.build import default as build_voice
        base = build_voice.base_voice(t, cache)
        if fitted is not None:
            build_voice.with_fitted_sets(base["sets"], fitted)
        return build_voice.with_units(base, t)
    from voicelab.analysis import analysis
    from voicelab.build import default as build_voice
    from voicelab.build import large as large_voice
    register = recipe.register if fitted is None else fitted["register"]
    reference.build(cache, corpora={"train": None})
    items = training_set.load_training(cache, build_voice.ANALYSED)
    signals = analysis.load_signals(items)
    return large_voice.with_units(large_voice.build(
        items, signals, t, fitted=fitted, register=register), t)


_S = {}


def _lib():
    return fit_loss.library()


def item_eval(image, idx):
    """(loss, log length ratio) of training item idx: its share of fit/templates.py's
    loss, and the log of its output's length over the reference's."""
    L = _S["loss"]
    kind, k = _S["items"][idx]
    lib = _lib()
    ev = evaluate
    if kind == "w":
        it, ref = L.words[k], L.word_refs[k]
    elif kind == "p":
        it, ref = L.pairs[k], L.pair_refs[k]
    else:
        it, ref = L.sentences[k], L.sentence_refs[k]
    out = ev.Rendition(dsp.read_wav(lib.say(it["phonetic"], image)))
    lr = float(np.log(len(out.x) / len(ref.x)))
    nw, npair, ns = len(L.words), len(L.pairs), len(L.sentences)
    dw = fit_loss.DURATION_WEIGHT
    if kind == "s":
        return dsp.dtw(out.mfcc, ref.mfcc) / ns + dw * lr * lr / ns, lr
    f = out.word_features
    d, db = fit_loss.own_distance(out, ref, bool(L.energy))
    energy = L.energy * db
    if kind == "w":
        h = fit_loss.hinge(f, d, L.word_refs, L.competitors[k])
        return ((d + fit_loss.HINGE_WEIGHT * h) / nw + energy / (nw + npair)
                + dw * lr * lr / (nw + npair), lr)
    h = fit_loss.hinge(f, d, L.pair_refs, L.partners[k])
    comp = _S.get("pair_competitors", {}).get(k, ())
    if comp:
        # The words nearest it among the other pairs: the evaluation
        # recognises a word among all words, not only against its partner.
        h += (fit_loss.HINGE_WEIGHT / fit_loss.PAIR_WEIGHT) * fit_loss.hinge(
            f, d, L.pair_refs, comp)
    return ((d + fit_loss.PAIR_WEIGHT * h) / npair + energy / (nw + npair)
            + dw * lr * lr / (nw + npair), lr)


def _band_kinds():
    """Per training item its kind for the band term: "w" for words and
    pair words, "s" for the hand-written sentences, "" for the generated
    sentences (strings of made-up words whose pauses are 5 % of the
    reference's length where the hand-written sentences' are 22 %: the
    sentence ratio, pauses included, is a figure of real sentences)."""
    if "band_kinds" not in _S:
        L = _S["loss"]
        _S["band_kinds"] = [
            "" if j in _S["validation"] else "w" if k in "wp" else
            ("s" if L.sentences[i]["name"].startswith("train-") else "")
            for j, (k, i) in enumerate(_S["items"])]
    return _S["band_kinds"]


def band_term(log_ratios):
    """BAND_WEIGHT x the squared distance of the mean length ratio of the
    words (and pair words) and of the hand-written sentences from BAND."""
    kinds = _band_kinds()
    out = 0.0
    for ks in ("w", "s"):
        r = [np.exp(x) for x, k in zip(log_ratios, kinds) if k == ks]
        m = float(np.mean(r))
        gap = max(0.0, BAND[0] - m, m - BAND[1])
        out += BAND_WEIGHT * gap * gap
    return out


def evaluate_all(image, pool):
    """(losses, log ratios) of every training item."""
    res = pool.starmap(item_eval, [(image, i) for i in range(len(_S["items"]))],
                       chunksize=16)
    return [l for l, _ in res], [r for _, r in res]


def total_loss(image, pool):
    """Loss over the fitting items (the validation items left out)."""
    losses, ratios = evaluate_all(image, pool)
    val = _S["validation"]
    return float(sum(l for i, l in enumerate(losses) if i not in val)
                 + band_term(ratios))


def group_items(v, groups, rng):
    """Group offset -> the training items (indexes) that contain one of its
    units, at most ITEMS_PER_GROUP, of them up to SENTENCES_PER_GROUP
    sentences (so that a group sees what its moves do to the sentences'
    length as well as to the words')."""
    L = _S["loss"]
    looks = []
    for kind, k in _S["items"]:
        it = {"w": L.words, "p": L.pairs, "s": L.sentences}[kind][k]
        looks.append(lookups.unit_lookups(it["phonetic"], v))
    out = {}
    for bo, g in groups.items():
        ms = set(g.members)
        having = [i for i, lk in enumerate(looks)
                  if lk & ms and i not in _S["validation"]]
        short = [i for i in having if _S["items"][i][0] != "s"]
        long_ = [i for i in having if _S["items"][i][0] == "s"]
        rng.shuffle(short)
        rng.shuffle(long_)
        pick = long_[:SENTENCES_PER_GROUP]
        pick += short[:ITEMS_PER_GROUP - len(pick)]
        pick += long_[len(pick):ITEMS_PER_GROUP]
        out[bo] = sorted(set(pick))
    return out


def fit_group(bo):
    """Coordinate descent on one group's changes over its items, the other
    groups as the round started; returns (bo, changes, gain)."""
    g = _S["groups"][bo]
    items = _S["group_items"].get(bo)
    if not items:
        return bo, None, 0.0
    state = _S["state"]
    ch = copy.deepcopy(state.get(bo, g.fresh()))
    others = apply_changes(_S["base"], _S["groups"],
                           {b: c for b, c in state.items() if b != bo})

    ratios = list(_S["ratios"])

    def loss(c):
        t = apply_changes(others, _S["groups"], {bo: c})
        if t is None:
            return float("inf")
        image = rendered_image(_S["image"], t, _S["obstruents"])
        total = 0.0
        for i in items:
            li, ratios[i] = item_eval(image, i)
            total += li
        return total + band_term(ratios)
    start = best = loss(ch)
    cands = g.moves(_S["base"], _S["factor"], _S["gain_moves"])
    random.Random(bo * 1009 + _S["round"]).shuffle(cands)
    for _, move in cands:
        c = copy.deepcopy(ch)
        move(c)
        lc = loss(c)
        if lc < best - MIN_GAIN:
            best, ch = lc, c
    return bo, ch, start - best


def as_built(t, obstruents):
    """The text form t (the voice with a state's per-unit changes) as the
    builder finishes it: with obstruents (fit units --obstruents) those
    obstruent values applied after the per-unit changes, as build/large.py
    applies a recipe's."""
    if obstruents is None:
        return t
    return obstruent_values.apply(t, obstruents)


def rendered_image(image0, t, obstruents):
    """The image the search renders for the text form t: image0 with the
    dictionary of t as built."""
    return dictionary_image.image_with(image0, as_built(t, obstruents),
                      resize=obstruents is not None)


def obstruents_of(args):
    """The obstruent values the run's images get (--obstruents), or
    None."""
    if args.obstruents is None:
        return None
    return obstruent_values.load_kept(args.obstruents
                                      or recipes.load(args.voice).obstruents)


def _record(args, rnd, image, pool, extra):
    losses, ratios = evaluate_all(image, pool)
    _S["ratios"] = ratios
    kinds = [k for k, _ in _S["items"]]
    band = _band_kinds()
    mean = {name: float(np.mean([np.exp(r) for r, k, b in
                                 zip(ratios, kinds, band) if f(k, b)]))
            for name, f in (("words", lambda k, b: k in "wp"),
                            ("sentences", lambda k, b: k == "s"),
                            ("written", lambda k, b: b == "s"))}
    val = _S["validation"]
    fit_loss = float(sum(l for i, l in enumerate(losses) if i not in val)
                     + band_term(ratios))
    val_loss = float(sum(losses[i] for i in val))
    train = {"loss": round(fit_loss, 4), "validation": round(val_loss, 4),
             "band_term": round(band_term(ratios), 4),
             "word_duration": round(mean["words"], 3),
             "sentence_duration": round(mean["sentences"], 3),
             "written_sentence_duration": round(mean["written"], 3)}
    if _S.get("check"):
        train.update(pair_figures(image, pool))
    entry = {"voice": args.voice, "round": rnd,
             "time": time.strftime("%H:%M:%S"), "train": train}
    entry.update(extra)
    if not args.no_heldout:
        entry["heldout"] = fit_loss.held_out(image, args.cache, pool)
    print(json.dumps(entry, ensure_ascii=False), flush=True)
    with open(log_path(args), "a", encoding="utf-8") as f:
        f.write(json.dumps(entry, ensure_ascii=False) + "\n")
    return fit_loss, val_loss, train.get("check_pairs")


def check_pair_items(L):
    """Indexes (into L.pairs) of the check half of the minimal pairs: in
    each feature class, every other pair in file order."""
    classes = reference.word_classes("pairs")
    group = [classes[int(it["name"].split("-")[1])] for it in L.pairs]
    by_class = {}
    for cls, g in sorted(set(group)):
        by_class.setdefault(cls, []).append(g)
    check = {g for gs in by_class.values() for g in gs[1::2]}
    return {k for k, (cls, g) in enumerate(group) if g in check}


def _nearest_refs(job):
    f, feats, skip, count = job
    d = [dsp.dtw(f, g) if j not in skip else np.inf
         for j, g in enumerate(feats)]
    return [int(j) for j in np.argsort(d)[:count]]


def pair_competitors(image, L, check, count, pool):
    """Pair word index -> the `count` pair words (of the fitted half, not
    itself or its partners) whose references are nearest its output: the
    words the recogniser would take it for."""
    ks = [k for k in range(len(L.pairs)) if k not in check]
    pos = {k: i for i, k in enumerate(ks)}
    lib = _lib()
    feats = [L.pair_refs[k].word_features for k in ks]
    outs = [evaluate.Rendition(dsp.read_wav(
        lib.say(L.pairs[k]["phonetic"], image))).word_features for k in ks]
    jobs = [(outs[i], feats, {i} | {pos[p] for p in L.partners[k] if p in pos},
             count) for i, k in enumerate(ks)]
    found = pool.map(_nearest_refs, jobs, chunksize=8)
    return {k: [ks[j] for j in js] for k, js in zip(ks, found)}


def pair_figures(image, pool):
    """Per cent of the pair words of the fitted and of the check half whose
    output is nearest its own reference among all the pair words of its
    half (as the evaluation recognises a word among all of them), and per
    cent nearer their own reference than their partner's."""
    L = _S["loss"]
    lib = _lib()
    ev = evaluate
    check = check_pair_items(L)
    out = {}
    for name, ks in (("fit_pairs", [k for k in range(len(L.pairs))
                                    if k not in check]),
                     ("check_pairs", sorted(check))):
        feats = [ev.Rendition(dsp.read_wav(lib.say(L.pairs[k]["phonetic"],
                                                   image))).word_features
                 for k in ks]
        refs = [L.pair_refs[k].word_features for k in ks]
        found = ev.nearest(feats, refs, pool)
        out[name] = round(100.0 * sum(int(f == i) for i, f in
                                      enumerate(found)) / len(ks), 2)
        pos = {k: i for i, k in enumerate(ks)}
        won = [all(dsp.dtw(feats[i], refs[i]) < dsp.dtw(feats[i],
                                                         refs[pos[p]])
                   for p in L.partners[k]) for i, k in enumerate(ks)]
        out[name + "_against_partner"] = round(100.0 * np.mean(won), 2)
    return out


def search(args):
    v = base_text_form(args.voice, args.cache, args.fitted_sets)
    header = recipes.load(args.voice).header
    obstruents = obstruents_of(args)
    image0 = voice_builder.image_of(as_built(v, obstruents), header)
    assert rendered_image(image0, v, obstruents) == image0, \
        "dictionary layout differs"
    v["set_families"] = families(v, args.voice)
    groups = {bo: Group(v, bo, ms) for bo, ms in groups_of(v).items()}
    # What the workers read (they fork from here).
    _S.update({"base": v, "groups": groups, "image": image0,
               "obstruents": obstruents, "gain_moves": args.gain_moves})
    state = {}
    if not args.fresh:
        state, _ = load_state(start_path(args), v, groups)
    with multiprocessing.Pool(args.workers) as pool:
        _S["loss"] = fit_loss.Loss(args.cache, pool, image0, args.words,
                                   energy=args.energy)
    L = _S["loss"]
    _S["items"] = ([("w", k) for k in range(len(L.words))]
                   + [("p", k) for k in range(len(L.pairs))]
                   + [("s", k) for k in range(len(L.sentences))])
    n = len(_S["items"])
    _S["check"] = set()
    if args.check_pairs:
        # Every other minimal pair of each feature class is never fitted:
        # its words are scored neither in a group's search nor in the
        # joined loss, and they decide which round is kept.
        _S["check"] = {j for j, (kind, k) in enumerate(_S["items"])
                       if kind == "p" and k in check_pair_items(L)}
        rest = [j for j in range(n) if _S["items"][j][0] != "p"]
        _S["validation"] = _S["check"] | set(random.Random(SEED + 1).sample(
            rest, int(len(rest) * VALIDATION_SHARE)))
    else:
        _S["validation"] = set(random.Random(SEED + 1).sample(
            range(n), int(n * VALIDATION_SHARE)))
    check_ks = {k for kind, k in (_S["items"][j] for j in _S["check"])}

    def competitors(st):
        # Chosen anew from the voice each round starts with.
        if args.pair_competitors:
            with multiprocessing.Pool(args.workers) as pool:
                _S["pair_competitors"] = pair_competitors(
                    current_image(st), L, check_ks, args.pair_competitors,
                    pool)
    _S["group_items"] = group_items(v, groups, random.Random(SEED))
    deadline = time.time() + 60 * args.minutes if args.minutes else None
    rnd0 = 0
    if os.path.exists(log_path(args)) and not args.fresh:
        with open(log_path(args), encoding="utf-8") as f:
            rounds = [json.loads(line)["round"] for line in f if line.strip()]
        rnd0 = max(rounds) if rounds else 0
    elif args.fresh and os.path.exists(log_path(args)):
        os.remove(log_path(args))

    def current_image(st):
        t = apply_changes(v, groups, st)
        return rendered_image(image0, t, obstruents)
    competitors(state)
    with multiprocessing.Pool(args.workers) as pool:
        best, best_val, best_check = _record(
            args, rnd0, current_image(state), pool,
            {"groups": len(groups), "fitted": len(state),
             "items": len(_S["items"]), "validation_items": len(_S["validation"]),
             "check_items": len(_S["check"])})
    kept = (rnd0, state)
    for rnd in range(rnd0 + 1, rnd0 + 1 + args.rounds):
        if deadline and time.time() > deadline:
            break
        t0 = time.time()
        _S.update({"state": state, "round": rnd,
                   "factor": 1.0 if rnd <= 3 else (0.6 if rnd <= 6 else 0.35)})
        if args.pair_competitors and rnd > rnd0 + 1:
            competitors(state)
            # The joined loss is compared under the round's competitors.
            with multiprocessing.Pool(args.workers) as pool:
                best = total_loss(current_image(state), pool)
        if args.rotate:
            # Each round scores every group on another draw of the items
            # that contain it.
            _S["group_items"] = group_items(v, groups,
                                            random.Random(SEED + rnd))
        order = sorted(groups, key=lambda b: -len(_S["group_items"].get(b, ())))
        with multiprocessing.Pool(args.workers) as pool:
            results = pool.map(fit_group, order, chunksize=1)
            gains = sorted(((gain, bo, ch) for bo, ch, gain in results
                            if ch is not None and gain > 0), reverse=True)
            keep = len(gains)
            while keep:
                trial = dict(state)
                for _, bo, ch in gains[:keep]:
                    trial[bo] = ch
                loss = total_loss(current_image(trial), pool)
                if loss < best:
                    break
                keep //= 2
            if keep:
                state, best = trial, loss
        with multiprocessing.Pool(args.workers) as pool:
            _, val_loss, check = _record(
                args, rnd, current_image(state), pool,
                {"moved_groups": keep, "improving_groups": len(gains),
                 "fitted": len(state), "seconds": round(time.time() - t0, 1)})
        # The changes kept are those of the round with the lowest loss on
        # the validation items (training items the search never scores
        # moves on); with --check-pairs those of the round whose check pair
        # words are recognised best, the validation loss breaking ties.
        if check is not None:
            better = (check, -val_loss) > (best_check, -best_val)
        else:
            better = val_loss < best_val
        if better:
            best_val, best_check, kept = val_loss, check, (rnd, state)
            extra = {"round": rnd, "validation": round(val_loss, 4)}
            if check is not None:
                extra["check_pairs"] = check
            save_state(state_path(args), v, groups, state, extra)
        if not keep and not args.rotate:
            break
    print("kept round %d (validation loss %.4f)" % (kept[0], best_val))


def duration_report(args, image=None, v=None):
    if v is None:
        v = base_text_form(args.voice, args.cache, args.fitted_sets)
        groups = {bo: Group(v, bo, ms) for bo, ms in groups_of(v).items()}
        header = recipes.load(args.voice).header
        obstruents = obstruents_of(args)
        image0 = voice_builder.image_of(as_built(v, obstruents), header)
        state = {} if args.fresh else load_state(start_path(args), v,
                                                 groups)[0]
        v = apply_changes(v, groups, state)
        image = rendered_image(image0, v, obstruents)
    lib = _lib()
    sets = {"held-out sentences": reference.load_corpus(args.cache, "heldout"),
            "held-out words": reference.load_corpus(args.cache, "words")}
    words, sentences, pairs = sample.training_sample(args.cache, args.words)
    sets["training words and pairs"] = words + pairs
    sets["training sentences"] = sentences
    out = {}
    for name, items in sets.items():
        rows = [unit_durations.components(it, v, lib, image) for it in items]
        out[name] = unit_durations.duration_summary(rows)
        print("%-26s %s" % (name, "  ".join(
            "%s %.3f" % (k, x) if isinstance(x, float) else "%s %d" % (k, x)
            for k, x in out[name].items())))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--voice", choices=["default", "large"], default="default")
    ap.add_argument("--rounds", type=int, default=20)
    ap.add_argument("--minutes", type=float, default=0,
                    help="start no round after this many minutes")
    ap.add_argument("--workers", type=int, default=4)
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    ap.add_argument("--fresh", action="store_true",
                    help="start from the template instead of the saved "
                         "changes (and start a new log)")
    ap.add_argument("--no-heldout", action="store_true",
                    help="do not log the held-out figures")
    ap.add_argument("--obstruents", nargs="?", metavar="PATH", const="",
                    help="large voice: fit on the voice with the kept "
                         "obstruent values of PATH (fit obstruents; by "
                         "default the recipe's) applied after the per-unit "
                         "changes, as build/large.py builds it")
    ap.add_argument("--fitted-sets", nargs="?", metavar="PATH", const="",
                    help="fit on the voice with the sets of fit sets "
                         "(PATH, by default the recipe's; the changes go "
                         "to build/voicelab/state/VOICE-units-on-sets.json)")
    ap.add_argument("--energy", type=float, default=0.0, metavar="W",
                    help="add W x the mean frame-level difference in dB of "
                         "the words and pair words (voicelab fit templates --energy) to the "
                         "loss (default 0)")
    ap.add_argument("--durations", action="store_true",
                    help="print where the duration ratio comes from")
    ap.add_argument("--tag", metavar="NAME",
                    help="save the changes and the log as "
                         "build/voicelab/state/VOICE-units[-on-sets]-NAME*; "
                         "a new tag starts from the untagged changes, else "
                         "from the recipe's")
    ap.add_argument("--words", type=int, default=sample.TRAIN_WORDS,
                    help="training words in the sample (default %d)"
                         % sample.TRAIN_WORDS)
    ap.add_argument("--rotate", action="store_true",
                    help="draw each group's items anew every round")
    ap.add_argument("--check-pairs", action="store_true",
                    help="leave every other minimal pair of each class out "
                         "of the fit and keep the round whose left-out pair "
                         "words are recognised best")
    ap.add_argument("--pair-competitors", type=int, default=0, metavar="K",
                    help="hinge each fitted pair word also against the K "
                         "pair words nearest its reference (default 0)")
    ap.add_argument("--scale-nasals", type=float, metavar="K",
                    help="no search: save the changes with the pulse weight "
                         "of the rows playing a nasal set scaled by K "
                         "(needs --tag)")
    ap.add_argument("--scale-bursts", type=float, metavar="K",
                    help="no search: save the changes with the gain of every "
                         "burst row scaled by K (needs --tag; with "
                         "--scale-nasals both)")
    ap.add_argument("--gain-moves", action="store_true",
                    help="also move each group's weights all together "
                         "(its level; useful with --energy)")
    args = ap.parse_args()
    if args.obstruents is not None and args.voice != "large":
        ap.error("--obstruents is for the large voice")
    reference.build(args.cache)
    if args.durations:
        duration_report(args)
        return
    if args.scale_nasals or args.scale_bursts:
        assert args.tag, "--scale-nasals and --scale-bursts write a tagged " \
            "file: give --tag"
        rescale_nasals(args)
        return
    search(args)


if __name__ == "__main__":
    main()

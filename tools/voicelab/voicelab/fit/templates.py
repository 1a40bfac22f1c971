"""Closed-loop fitting of the unit templates' timings and weights.

    python3 -m voicelab fit templates --voice default|large
        [--rounds N] [--minutes M] [--workers N] [--log FILE] [--energy W]

The voice is rebuilt from the template values of voice/units.py
(units.DESIGNED, or the fitted ones so far), packed, and the library itself
renders a fixed sample of the training material with it: short words and
sentences of corpus/generated.txt and the hand-written corpus, and every
minimal pair of corpus/pairs.txt.  The loss compares each output with the
reference's rendition:

    loss = mean over words (d_own + HINGE_WEIGHT * hinge)
           + mean over pair words (d_own + PAIR_WEIGHT * pair hinge)
           + mean over sentences d_own
           + DURATION_WEIGHT * mean (log length ratio)^2

where d_own is the DTW distance between output and its own reference (the
features the evaluation recognises words with: MFCCs and the melody),
hinge = sum over the word's COMPETITORS nearest training references of
max(0, d_own - d_other + MARGIN) (so the loss falls only when the output
moves towards its own reference and away from the words it could be taken
for), the pair hinge is the same against the word's partner in its
minimal pair, and the length ratio counts the output and the reference without
their leading and trailing silence (pauses inside included).

The search is coordinate descent over the template values: every value is
tried STEP times larger and smaller (rounded to whole samples or weight
steps) from the current point, all of them in parallel; each value that
lowers the loss moves, and the combined move is kept when it is better
than the best single one (otherwise that single one is kept); a value
whose move did not pay halves its step.  Each round logs the training
loss, the training words and pair words recognised among the first
RECOGNISED_WORDS of each, and, for the record only, the held-out figures (words %, MCD,
duration ratio); the held-out items never steer the search.  The fitted
values are written to build/voicelab/state/VOICE-timing.json (a run
resumes from them); `voicelab keep timing` writes them for a recipe, whose
timing file build/default.py and build/large.py read.
"""

import argparse
import json
import multiprocessing
import os
import shutil
import subprocess
import tempfile
import time

import numpy as np

from voicelab.analysis import dsp
from voicelab.artefacts import timing
from voicelab.build import recipes
from voicelab.corpus import reference
from voicelab.corpus import sample
from voicelab.measure import evaluate
from voicelab.measure import synth
from voicelab.voice import generator as voicegen
from voicelab.voice import units

ROOT = reference.ROOT
TOOL = os.environ.get("VOICE_TOOL", os.path.join(
    ROOT, "build", "tools", "velmora2-voice", "velmora2-voice"))
COMPETITORS = 6
# Items whose output with the starting voice is this far from the
# reference's length are left out (the reference reads a few made-up
# kana strings in ways our phonetic string does not follow).
LENGTH_LIMITS = (0.6, 1.6)
MARGIN = 0.3
HINGE_WEIGHT = 3.0
# Weight of the minimal pairs' hinge (corpus/pairs.txt): each pair word
# against its partner, the contrast the held-out words test.
PAIR_WEIGHT = 5.0
# The DTW distance is normalised by both lengths, so an output that drops
# frames which match poorly scores better by that alone: the length term
# has to outweigh it (at a ratio of 0.9 it adds about 1.1 for each of
# words and sentences).
DURATION_WEIGHT = 100.0
# Training words recognised among each other in the log (a figure of the
# training side beside the held-out one; it does not steer the search).
RECOGNISED_WORDS = 200
STEP = 0.2
MIN_STEP = 0.03
# Weight of the energy envelope term (per dB), 0 leaves it out: the MFCCs
# of the distance have no energy coefficient, so without it the loss does
# not see how loud a consonant is against its vowels.  Set by --energy.
_ENERGY = {"weight": 0.0}


def frame_levels(x):
    """Level of each MFCC frame in dB under the utterance's loudest frames
    (their 95th percentile), floored at 60 dB under them."""
    e = 10 * np.log10(np.mean(np.square(dsp.frames(x.astype(float))), axis=1) + 1.0)
    return np.maximum(e - np.percentile(e, 95), -60.0)


def envelope_distance(out, ref, path):
    """Mean absolute level difference (dB) of output and reference frames
    along a DTW path."""
    a, b = frame_levels(out.x), frame_levels(ref.x)
    i = np.array([p[0] for p in path])
    j = np.array([p[1] for p in path])
    ok = (i < len(a)) & (j < len(b))
    return float(np.mean(np.abs(a[i[ok]] - b[j[ok]])))


def own_distance(out, ref, energy=None):
    """(distance, dB) of a word output to its own reference: the DTW
    distance of their word features, and envelope_distance along that
    alignment when energy is true (by default: when the energy term is
    on), else 0.0."""
    if energy is None:
        energy = bool(_ENERGY["weight"])
    if not energy:
        return dsp.dtw(out.word_features, ref.word_features), 0.0
    d, path = dsp.dtw(out.word_features, ref.word_features, path=True)
    return d, envelope_distance(out, ref, path)


def hinge(features, d, refs, others):
    """The hinge of a word whose output has the word features features at
    distance d from its own reference, against the words others (indices
    into refs: its competitors, or its pair partners): the sum over them of
    max(0, d - d_k + MARGIN), where d_k is the output's distance to word
    k's reference."""
    return sum(max(0.0, d - dsp.dtw(features, refs[k].word_features) + MARGIN)
               for k in others)


def pair_class(item):
    """The feature class of a pair word (an item of corpus/pairs.txt)."""
    return reference.word_classes("pairs")[int(item["name"].split("-")[1])][0]


def contrast_pairs(pairs, classes=None):
    """Indices of the pair words of the given feature classes (all pair
    words when classes is None)."""
    return {j for j, it in enumerate(pairs)
            if classes is None or pair_class(it) in classes}


def contrast_hinge(image, loss, indices):
    """Mean pair hinge, with an image, of the pair words indices (into
    loss.pairs), each against its own reference without the energy term;
    0 when there are none."""
    lib = _library()
    total = 0.0
    for j in sorted(indices):
        out = evaluate.Rendition(dsp.read_wav(
            lib.say(loss.pairs[j]["phonetic"], image)))
        d, _ = own_distance(out, loss.pair_refs[j], False)
        total += hinge(out.word_features, d, loss.pair_refs, loss.partners[j])
    return total / max(1, len(indices))


# ---------------------------------------------------------------------------
# The voice from template values.

class VoiceBuilder:
    """Holds what the template values do not change (sets, pulse, noise,
    bursts, prosody, transition keys) and builds images from values."""

    def __init__(self, voice, cache, base_values=None, register=None):
        """base_values: the template values (names of units.DESIGNED) that
        the base voice's units are built with, the designed ones when None
        (the large voice's sets are planned on them); register: the large
        voice's (build.large.REGISTER when None)."""
        self.voice = voice
        t = units.timing(base_values)
        if voice == "default":
            from voicelab.build import default as build_voice
            self.base = build_voice.base_voice(t, cache)
        else:
            from voicelab.build import large as large_voice
            self.base = large_voice.base_voice(
                t, cache,
                large_voice.REGISTER if register is None else register)
        self.header = recipes.load(voice).header

    def text_form(self, values):
        """The voice with its units built from the template values
        values (names of units.DESIGNED; the others keep theirs)."""
        t = units.timing(values)
        if self.voice == "default":
            from voicelab.build import default as build_voice
            return build_voice.with_units(self.base, t)
        from voicelab.build import large as large_voice
        return large_voice.with_units(self.base, t)

    def image(self, values):
        """The packed image, or None when the values break a rule of the
        voice (a size, an order of rows, a duration limit)."""
        try:
            v = self.text_form(values)
        except AssertionError:
            return None
        with tempfile.TemporaryDirectory() as tmp:
            voicegen.write(v, tmp)
            shutil.copy(self.header, os.path.join(tmp, "header.json"))
            out = os.path.join(tmp, "voice")
            r = subprocess.run([TOOL, "pack", tmp, out],
                               stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
            if r.returncode != 0:
                return None
            with open(out, "rb") as f:
                return f.read()


# ---------------------------------------------------------------------------
# The loss.

class Loss:
    def __init__(self, cache, pool, image, words_count=sample.TRAIN_WORDS):
        lib = _library()

        def plausible(it):
            n = len(dsp.trim(dsp.read_wav(lib.say(it["phonetic"], image))))
            r = n / len(dsp.trim(dsp.read_wav(it["wav"])))
            return LENGTH_LIMITS[0] < r < LENGTH_LIMITS[1]
        words, sentences, pairs = sample.training_sample(cache, words_count)
        self.words = [it for it in words if plausible(it)]
        self.sentences = [it for it in sentences if plausible(it)]
        # Pair words by group; a group keeps only the words that pass.
        groups = reference.word_classes("pairs")
        by_group = {}
        for it in pairs:
            if plausible(it):
                g = groups[int(it["name"].split("-")[1])][1]
                by_group.setdefault(g, []).append(it)
        self.pairs = [it for g in sorted(by_group) if len(by_group[g]) > 1
                      for it in by_group[g]]
        self.pair_refs = [evaluate.Rendition(dsp.read_wav(it["wav"]))
                          for it in self.pairs]
        gi = [groups[int(it["name"].split("-")[1])][1] for it in self.pairs]
        self.partners = [[j for j in range(len(gi)) if gi[j] == gi[i] and j != i]
                         for i in range(len(gi))]
        self.word_refs = [evaluate.Rendition(dsp.read_wav(it["wav"]))
                          for it in self.words]
        self.sentence_refs = [evaluate.Rendition(dsp.read_wav(it["wav"]))
                              for it in self.sentences]
        feats = [r.word_features for r in self.word_refs]
        self.competitors = pool.map(_competitors, [(i, feats) for i in
                                                   range(len(feats))])


def _competitors(job):
    i, feats = job
    d = [dsp.dtw(feats[i], f) if j != i else np.inf
         for j, f in enumerate(feats)]
    return [int(k) for k in np.argsort(d)[:COMPETITORS]]


_STATE = {}


def _library():
    if "lib" not in _STATE:
        _STATE["lib"] = synth.Library()
    return _STATE["lib"]


def loss_of(image, loss, detail=False):
    lib = _library()
    word_hinges, own, ratios, energy = [], [], [], []
    # The detail always carries the energy term's distance, so that runs
    # with and without it can be compared.
    measured = bool(_ENERGY["weight"]) or detail

    def distance(out, ref):
        d, db = own_distance(out, ref, measured)
        if measured:
            energy.append(db)
        return d
    for it, ref, comp in zip(loss.words, loss.word_refs, loss.competitors):
        out = evaluate.Rendition(dsp.read_wav(lib.say(it["phonetic"], image)))
        f = out.word_features
        d = distance(out, ref)
        own.append(d)
        word_hinges.append(hinge(f, d, loss.word_refs, comp))
        ratios.append(np.log(len(out.x) / len(ref.x)))
    pair_own, pair_hinges = [], []
    for it, ref, partners in zip(loss.pairs, loss.pair_refs, loss.partners):
        out = evaluate.Rendition(dsp.read_wav(lib.say(it["phonetic"], image)))
        f = out.word_features
        d = distance(out, ref)
        pair_own.append(d)
        pair_hinges.append(hinge(f, d, loss.pair_refs, partners))
        ratios.append(np.log(len(out.x) / len(ref.x)))
    sent, sratios = [], []
    for it, ref in zip(loss.sentences, loss.sentence_refs):
        out = evaluate.Rendition(dsp.read_wav(lib.say(it["phonetic"], image)))
        sent.append(dsp.dtw(out.mfcc, ref.mfcc))
        sratios.append(np.log(len(out.x) / len(ref.x)))
    total = (np.mean(own) + HINGE_WEIGHT * np.mean(word_hinges) + np.mean(sent)
             + np.mean(pair_own) + PAIR_WEIGHT * np.mean(pair_hinges)
             + DURATION_WEIGHT * (np.mean(np.square(ratios))
                                  + np.mean(np.square(sratios))))
    without = float(total)
    if energy:
        total += _ENERGY["weight"] * np.mean(energy)
    if detail:
        return {"loss": float(total), "loss_without_energy": without,
                "word_distance": float(np.mean(own)),
                "hinge": float(np.mean(word_hinges)),
                "pair_hinge": float(np.mean(pair_hinges)),
                "sentence_distance": float(np.mean(sent)),
                "word_duration": float(np.exp(np.mean(ratios))),
                "sentence_duration": float(np.exp(np.mean(sratios))),
                "energy_db": float(np.mean(energy)) if energy else None}
    return float(total)


def training_recognition(image, items, refs, pool):
    """Per cent of the first RECOGNISED_WORDS of the training words items
    whose output is nearest its own reference among all of them."""
    lib = _library()
    n = min(RECOGNISED_WORDS, len(items))
    outs = [evaluate.Rendition(dsp.read_wav(lib.say(it["phonetic"], image)))
            for it in items[:n]]
    found = evaluate.nearest([o.word_features for o in outs],
                             [r.word_features for r in refs[:n]], pool)
    return 100.0 * sum(int(k == i) for i, k in enumerate(found)) / n


def _evaluate_values(values):
    image = _STATE["builder"].image(values)
    if image is None:
        return float("inf")
    return loss_of(image, _STATE["loss"])


# ---------------------------------------------------------------------------
# Held-out figures, logged only.

def held_out(image, cache, pool):
    items, refs = evaluate.references(cache, "heldout")
    word_items, word_refs = evaluate.references(cache, "words")
    r = evaluate.measure(_library(), image, items, refs, word_items,
                         word_refs, pool)
    return {"words": round(r["words"], 1), "mcd": round(r["mcd"], 3),
            "sentences": round(r["sentences"], 1),
            "duration": round(r["duration"], 3),
            "word_duration": round(r["word_duration"], 3),
            "classes": {k: round(v) for k, v in sorted(r["classes"].items())}}


# ---------------------------------------------------------------------------
# The search.

def moved(values, name, factor):
    """values with `name` scaled by factor, moved by at least one unit."""
    cur = values.get(name, units.DESIGNED[name])
    new = int(round(cur * factor))
    if new == cur:
        new = cur + (1 if factor > 1 else -1)
    if name.startswith(("noise_", "burst_", "asp_", "h_weight", "vfric_p",
                        "vfric_n", "affricate_n", "geminate_fric_n",
                        "glide_y_w")):
        new = max(0, min(255, new))
    else:
        new = max(8, new)
    out = dict(values)
    out[name] = new
    return out


def joined_moves(values, base, best, loss):
    """One step of a coordinate descent from values (whose loss is base),
    given best: name -> (loss, new value) for each value whose own move
    lowered the loss.  All those moves together are taken when they score
    at least as well as the best single one, otherwise that one alone:
    (values, their loss, {name: new value} of the moves taken)."""
    if not best:
        return values, base, {}
    combined = dict(values)
    for n, (_, v) in best.items():
        combined[n] = v
    lc = loss(combined)
    single = min(best.items(), key=lambda kv: kv[1][0])
    if lc <= single[1][0]:
        return combined, lc, {n: v for n, (_, v) in best.items()}
    out = dict(values)
    out[single[0]] = single[1][1]
    return out, single[1][0], {single[0]: single[1][1]}


def descend(values, names, steps, pool, log):
    base = _evaluate_values(values)
    cands = []
    for n in names:
        for sign in (1, -1):
            cands.append((n, moved(values, n, 1 + sign * steps[n])))
    losses = pool.map(_evaluate_values, [c for _, c in cands])
    best_per = {}
    for (n, c), l in zip(cands, losses):
        if l < base and (n not in best_per or l < best_per[n][0]):
            best_per[n] = (l, c[n])
    for n in names:
        if n not in best_per:
            steps[n] = max(MIN_STEP, steps[n] / 2)
    return joined_moves(values, base, best_per, _evaluate_values)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--voice", choices=["default", "large"], default="default")
    ap.add_argument("--rounds", type=int, default=8)
    ap.add_argument("--workers", type=int, default=6)
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    ap.add_argument("--log", help="append the per-round log (JSON lines)")
    ap.add_argument("--names", help="comma-separated template values to fit "
                    "(default: all)")
    ap.add_argument("--minutes", type=float,
                    help="start no round after this many minutes (the values "
                         "are saved after every round; a new run resumes "
                         "from them)")
    ap.add_argument("--energy", type=float, default=0.0,
                    help="weight per dB of the energy envelope term "
                         "(default 0: left out)")
    args = ap.parse_args()
    _ENERGY["weight"] = args.energy
    reference.build(args.cache)
    start = timing.state_path(args.voice)
    values = timing.load(start if os.path.exists(start)
                         else recipes.load(args.voice).timing)
    names = args.names.split(",") if args.names else sorted(units.DESIGNED)
    _STATE["builder"] = VoiceBuilder(args.voice, args.cache)
    with multiprocessing.Pool(args.workers) as pool:
        _STATE["loss"] = Loss(args.cache, pool,
                              _STATE["builder"].image(values))
    steps = {n: STEP for n in names}
    # The workers fork from here and inherit the builder and the loss.
    with multiprocessing.Pool(args.workers) as pool:
        def record(rnd, changed):
            image = _STATE["builder"].image(values)
            entry = {"voice": args.voice, "round": rnd,
                     "time": time.strftime("%H:%M:%S"),
                     "train": dict(loss_of(image, _STATE["loss"], detail=True),
                                   words=training_recognition(
                                       image, _STATE["loss"].words,
                                       _STATE["loss"].word_refs, pool),
                                   pairs=training_recognition(
                                       image, _STATE["loss"].pairs,
                                       _STATE["loss"].pair_refs, pool)),
                     "heldout": held_out(image, args.cache, pool),
                     "changed": changed}
            print(json.dumps(entry, ensure_ascii=False), flush=True)
            if args.log:
                with open(args.log, "a", encoding="utf-8") as f:
                    f.write(json.dumps(entry, ensure_ascii=False) + "\n")
        record(0, {})
        started = time.time()
        for rnd in range(1, args.rounds + 1):
            if args.minutes is not None and time.time() - started > 60 * args.minutes:
                break
            values, _, changed = descend(values, names, steps, pool, None)
            timing.save(timing.state_path(args.voice), values, units.DESIGNED)
            record(rnd, changed)
            if not changed and all(s <= MIN_STEP for s in steps.values()):
                break


if __name__ == "__main__":
    main()

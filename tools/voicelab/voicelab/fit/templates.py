"""Closed-loop fitting of the unit templates' timings and weights.

    python3 -m voicelab fit templates --voice default|large
        [--rounds N] [--minutes M] [--workers N] [--log FILE] [--energy W]

The voice is rebuilt from the template values of voice/units.py
(units.DESIGNED, or the fitted ones so far), packed (fit/voice_builder.py),
and scored by the training loss of fit/loss.py.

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
import time

from voicelab.artefacts import timing
from voicelab.build import recipes
from voicelab.corpus import reference
from voicelab.fit import loss as fit_loss
from voicelab.fit import search
from voicelab.fit import voice_builder
from voicelab.voice import units

STEP = 0.2
MIN_STEP = 0.03
# What the workers read (they fork with it): the builder and the loss.
_STATE = {}


def _evaluate_values(values):
    image = _STATE["builder"].image(values)
    if image is None:
        return float("inf")
    return fit_loss.loss_of(image, _STATE["loss"])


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
    return search.joined_moves(values, base, best_per, _evaluate_values)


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
    reference.build(args.cache)
    start = timing.state_path(args.voice)
    values = timing.load(start if os.path.exists(start)
                         else recipes.load(args.voice).timing)
    names = args.names.split(",") if args.names else sorted(units.DESIGNED)
    _STATE["builder"] = voice_builder.VoiceBuilder(args.voice, args.cache)
    with multiprocessing.Pool(args.workers) as pool:
        _STATE["loss"] = fit_loss.Loss(args.cache, pool,
                                       _STATE["builder"].image(values),
                                       energy=args.energy)
    steps = {n: STEP for n in names}
    # The workers fork from here and inherit the builder and the loss.
    with multiprocessing.Pool(args.workers) as pool:
        def record(rnd, changed):
            image = _STATE["builder"].image(values)
            entry = {"voice": args.voice, "round": rnd,
                     "time": time.strftime("%H:%M:%S"),
                     "train": dict(fit_loss.loss_of(image, _STATE["loss"], detail=True),
                                   words=fit_loss.training_recognition(
                                       image, _STATE["loss"].words,
                                       _STATE["loss"].word_refs, pool),
                                   pairs=fit_loss.training_recognition(
                                       image, _STATE["loss"].pairs,
                                       _STATE["loss"].pair_refs, pool)),
                     "heldout": fit_loss.held_out(image, args.cache, pool),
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

"""Closed-loop fitting of a voice's contour records to the reference's
accent melodies.

    python3 -m voicelab fit contours --voice default|large
        [--image IMAGE] [--minutes N] [--rounds N] [--workers N] [--fresh]

The contour values are changed in the packed image itself (the prosody
chunk's bytes and the balance word), so a candidate costs no rebuild.  The
fitting items are single-phrase training words of two to six morae
(corpus/generated.txt and corpus/pairs.txt) that measure/accent.py does not check
on; each is rendered with its own accent and with the other reading
(accent.other_reading, an unaccented word taking the accent on its first
mora), and its loss is

    d_own + HINGE * max(0, d_own - d_other + MARGIN)

with d the melody distance the held-out homophones are decided by
(evaluate.melody_distance; LIMIT where no frame is voiced in both).  The
loss of the voice is the mean over the items.

Parameters: the values of the final records, one shape per (m, k) for
the three ending classes (the built-in voice's final records of the three
classes are the same); a six-mora shape with stretch point 5 also sets the
value past its end that a stretched phrase glides to, as the generator
does.  The records the built-in voice fixes stay (contours.FIXED_RECORDS;
final (2, 0), (2, 1) and (6, 5)).  The stretch points and every other
byte stay.  Values stay within VALUE_RANGE.

The search is coordinate descent: each value moves by its step up and
down, scored on the items whose own or other reading uses its shape; the
moves that pay are joined, and the joined move is kept when it lowers the
whole loss (otherwise the better half, halved while it loses); a value
whose move did not pay shrinks its step.  Every round logs the fitting
loss, measure/accent.py's figure (its 300 words, not fitted on) and fit/templates.py's
training loss and pair words; a joined move is kept only while those two
hold (GUARD_PAIRS, GUARD_LOSS; --no-guard leaves the test out).  Nothing
held out is read.  The fitted shapes and the search's state
are in build/voicelab/state/VOICE-contours.json; a run resumes from it (--fresh starts
from the image's own values).  build/default.py and build/large.py apply the
fitted shapes with --fitted-contours.
"""

import argparse
import json
import multiprocessing
import os
import random
import time

import numpy as np

from voicelab import paths
from voicelab.analysis import dsp
from voicelab.artefacts.contour_shapes import (
    apply_shapes,
    final_records,
    fixed_shapes,
    load,
    state_path)
from voicelab.corpus import reference
from voicelab.corpus import training_set
from voicelab.fit import loss as fit_loss
from voicelab.measure import accent
from voicelab.measure import evaluate
from voicelab import synth
from voicelab.voice import contours
from voicelab.voice import prosody

SEED = 7
PER_PATTERN = 60
HINGE = 1.0
MARGIN = 0.3
LIMIT = 6.0
STEP = 8
MIN_STEP = 2
VALUE_RANGE = (-40, 127)
# A round's move is kept only while fit/templates.py's training figures hold: its
# pair words recognised (among 200) fall by at most GUARD_PAIRS points and
# its loss rises by at most GUARD_LOSS of the starting voice's.
GUARD_PAIRS = 1.0
GUARD_LOSS = 0.01
CONTOUR_OFFSET = 9
RECORD = 10
BALANCE_OFFSET = 62


# ---------------------------------------------------------------------------
# Contour records of a packed image.

def contour_offset(image):
    """Byte offset of contour record 0 in a packed image (the prosody chunk
    follows the header chunk)."""
    header = int.from_bytes(image[0:2], "little", signed=True)
    return header + 4 + CONTOUR_OFFSET


def read_records(image):
    base = contour_offset(image)
    out = []
    for r in range(120):
        b = image[base + RECORD * r:base + RECORD * (r + 1)]
        out.append([b[0]] + [int.from_bytes(b[i:i + 1], "little", signed=True)
                             for i in range(1, RECORD)])
    return out


def with_records(image, records):
    """The image with its contour records replaced and the balance word
    made good again."""
    out = bytearray(image)
    base = contour_offset(image)
    for r, rec in enumerate(records):
        o = base + RECORD * r
        out[o] = rec[0]
        for i, v in enumerate(rec[1:]):
            out[o + 1 + i] = v & 0xFF
    total = int.from_bytes(out[60:62], "little")
    words = np.frombuffer(bytes(out[:total // 2 * 2]), dtype="<u2")
    s = (int(words.sum()) - int(words[BALANCE_OFFSET // 2])) & 0xFFFF
    out[BALANCE_OFFSET:BALANCE_OFFSET + 2] = ((0x10000 - s) & 0xFFFF).to_bytes(2, "little")
    return bytes(out)


def shapes_of(records):
    """Final shape (m, k) -> values of positions 0 to m-1."""
    return {(m, k): list(records[final_records(m, k)[0]][1:1 + m])
            for (m, k) in prosody.FINAL}


# ---------------------------------------------------------------------------
# Items and loss.

def other_of(phonetic):
    """The other reading of a one-phrase word: accent.other_reading, or
    the accent on the first mora for a word without one."""
    o = accent.other_reading(phonetic)
    if o is not None:
        return o
    ms = accent.morae(phonetic.rstrip("。"))
    return ms[0] + "'" + "".join(ms[1:]) + "。"


def shape_of(phonetic):
    p = contours.phrases(phonetic)[0]
    return (p["m"], 0 if p["k"] == p["m"] else min(p["k"], 5))


def fitting_items(cache, per_pattern=PER_PATTERN):
    """Single-phrase training words of two to six morae, at most
    per_pattern per shape, leaving out the words measure/accent.py checks on."""
    checked = {it["name"] for it in accent.words(cache)}
    by = {}
    for it in training_set.load_training(cache, ("generated", "pairs")):
        p = it["phonetic"]
        if it["name"] in checked or any(c in p for c in "、/？"):
            continue
        ps = contours.phrases(p)
        if len(ps) != 1 or not 2 <= ps[0]["m"] <= 6:
            continue
        by.setdefault(shape_of(p), []).append(it)
    rng = random.Random(SEED)
    out = []
    for key in sorted(by):
        rng.shuffle(by[key])
        out += by[key][:per_pattern]
    return out


_W = {}


def _item_loss(job):
    """Loss of items with an image: [(index, d_own, d_other)]."""
    image, idx = job
    lib = _W.setdefault("lib", synth.Library())
    out = []
    for i in idx:
        it, ref = _W["items"][i], _W["refs"][i]
        own = evaluate.Rendition(dsp.read_wav(lib.say(it["phonetic"], image)))
        oth = evaluate.Rendition(dsp.read_wav(lib.say(_W["others"][i], image)))
        a = min(LIMIT, evaluate.melody_distance(own, ref))
        b = min(LIMIT, evaluate.melody_distance(oth, ref))
        out.append((i, a, b))
    return out


def item_loss(a, b):
    return a + HINGE * max(0.0, a - b + MARGIN)


def losses(pool, jobs):
    """{(job number, item): loss} for [(image, item indices)] jobs, split
    into chunks for the pool."""
    chunks = []
    for n, (image, idx) in enumerate(jobs):
        for s in range(0, len(idx), 20):
            chunks.append((n, (image, idx[s:s + 20])))
    res = pool.map(_item_loss, [c for _, c in chunks])
    out = {}
    for (n, _), r in zip(chunks, res):
        for i, a, b in r:
            out[(n, i)] = (item_loss(a, b), a < b)
    return out


def total(pool, image, n):
    r = losses(pool, [(image, list(range(n)))])
    return (float(np.mean([v[0] for v in r.values()])),
            100.0 * float(np.mean([v[1] for v in r.values()])))


def accent_figure(image, pool):
    return accent.measure(image, accent.words(reference.DEFAULT_CACHE), pool)[0]


class Guard:
    """fit/templates.py's training figures of the starting voice, and the test that a
    candidate keeps them (fit/templates.py's loss without the energy term, its pair
    words recognised among the first 200)."""

    def __init__(self, image, pool):
        self.loss = fit_loss.Loss(reference.DEFAULT_CACHE, pool, image)
        self.start = self.figures(image, pool)

    def figures(self, image, pool):
        return (fit_loss.loss_of(image, self.loss),
                fit_loss.training_recognition(image, self.loss.pairs,
                                         self.loss.pair_refs, pool))

    def holds(self, image, pool):
        loss, pairs = self.figures(image, pool)
        return (loss <= self.start[0] * (1 + GUARD_LOSS)
                and pairs >= self.start[1] - GUARD_PAIRS), loss, pairs


# ---------------------------------------------------------------------------
# The search.


def save(voice, shapes, steps, rnd):
    """Writes the fitted shapes (one a line: "m,k": values of positions 0
    to m-1) and the search's steps."""
    fixed = fixed_shapes(voice)
    final = ['  "%d,%d": %s' % (k + (json.dumps(v),))
             for k, v in sorted(shapes.items()) if k not in fixed]
    st = ['  "%d,%d,%d": %d' % (k + (i, s)) for (k, i), s in sorted(steps.items())]
    with open(state_path(voice), "w", encoding="utf-8") as f:
        f.write('{"voice": "%s", "round": %d,\n "final": {\n%s\n },\n'
                ' "steps": {\n%s\n }}\n' % (voice, rnd, ",\n".join(final),
                                            ",\n".join(st)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--voice", choices=["default", "large"], default="default")
    ap.add_argument("--image", help="the voice image to start from "
                    "(default voices/VOICE.voice)")
    ap.add_argument("--rounds", type=int, default=20)
    ap.add_argument("--minutes", type=float)
    ap.add_argument("--workers", type=int, default=3)
    ap.add_argument("--fresh", action="store_true")
    ap.add_argument("--per-pattern", type=int, default=PER_PATTERN,
                    help="fitting words per shape (default %(default)s)")
    ap.add_argument("--no-guard", action="store_true",
                    help="keep moves without testing fit/templates.py's figures")
    ap.add_argument("--log", help="append the per-round log (JSON lines; "
                    "default build/voicelab/runs/VOICE-contours-log.jsonl)")
    args = ap.parse_args()
    path = args.image or os.path.join(reference.ROOT, "voices", args.voice + ".voice")
    with open(path, "rb") as f:
        image = f.read()
    log = args.log or paths.run_log(args.voice + "-contours-log.jsonl")
    records = read_records(image)
    shapes = shapes_of(records)
    fixed = fixed_shapes(args.voice)
    steps = {}
    start_round = 0
    saved = None if args.fresh else load(args.voice)
    if saved is not None:
        for key, vals in saved[0].items():
            if key not in fixed:
                shapes[key] = vals
        steps, start_round = saved[1], saved[2]
    free = [(key, i) for key in sorted(shapes) if key not in fixed
            for i in range(key[0])]
    for p in free:
        steps.setdefault(p, STEP)

    items = fitting_items(reference.DEFAULT_CACHE, args.per_pattern)
    _W["items"] = items
    _W["refs"] = [evaluate.Rendition(dsp.read_wav(it["wav"])) for it in items]
    _W["others"] = [other_of(it["phonetic"]) for it in items]
    uses = {}
    for i, it in enumerate(items):
        for key in {shape_of(it["phonetic"]), shape_of(_W["others"][i])}:
            uses.setdefault(key, []).append(i)
    n = len(items)

    def img(sh):
        return with_records(image, apply_shapes(records, sh))

    with multiprocessing.Pool(args.workers) as pool:
        guard = None if args.no_guard else Guard(image, pool)
        train = {"now": guard.start if guard else None}

        def record(rnd, loss, told, changed):
            entry = {"voice": args.voice, "round": rnd,
                     "time": time.strftime("%H:%M:%S"),
                     "fitting_loss": round(loss, 4), "fitting_told": round(told, 1),
                     "accent_py": round(accent_figure(img(shapes), pool), 1),
                     "changed": changed}
            if train["now"] is not None:
                entry["fit_loss"] = round(train["now"][0], 3)
                entry["fit_pairs"] = train["now"][1]
            print(json.dumps(entry, ensure_ascii=False), flush=True)
            with open(log, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry, ensure_ascii=False) + "\n")

        cur, told = total(pool, img(shapes), n)
        record(start_round, cur, told, {})
        started = time.time()
        for rnd in range(start_round + 1, start_round + args.rounds + 1):
            if args.minutes is not None and time.time() - started > 60 * args.minutes:
                break
            base = losses(pool, [(img(shapes), list(range(n)))])
            base = {i: v[0] for (_, i), v in base.items()}
            cands = []
            for (key, i) in free:
                for sign in (1, -1):
                    v = shapes[key][i] + sign * steps[(key, i)]
                    if not VALUE_RANGE[0] <= v <= VALUE_RANGE[1]:
                        continue
                    sh = dict(shapes)
                    sh[key] = list(shapes[key])
                    sh[key][i] = v
                    cands.append(((key, i), v, img(sh), uses.get(key, [])))
            res = losses(pool, [(c[2], c[3]) for c in cands])
            gains = {}
            for c_n, (p, v, _, idx) in enumerate(cands):
                if not idx:
                    continue
                g = sum(base[i] - res[(c_n, i)][0] for i in idx) / n
                if g > 0 and (p not in gains or g > gains[p][0]):
                    gains[p] = (g, v)
            for p in free:
                if p not in gains:
                    steps[p] = max(MIN_STEP, steps[p] // 2)
            moves = sorted(gains.items(), key=lambda kv: -kv[1][0])
            kept = {}
            while moves:
                sh = {k: list(v) for k, v in shapes.items()}
                for (key, i), (_, v) in moves:
                    sh[key][i] = v
                new, new_told = total(pool, img(sh), n)
                ok = new < cur
                if ok and guard is not None:
                    ok, gl, gp = guard.holds(img(sh), pool)
                    if ok:
                        train["now"] = (gl, gp)
                if ok:
                    shapes, cur, told = sh, new, new_told
                    kept = {"%d,%d,%d" % (key + (i,)): v for (key, i), (_, v) in moves}
                    break
                moves = moves[:len(moves) // 2]
            save(args.voice, shapes, steps, rnd)
            record(rnd, cur, told, kept)
            if not kept and all(s <= MIN_STEP for s in steps.values()):
                break
    out = img(shapes)
    dest = os.path.join(reference.ROOT, "build", "voicelab", args.voice + "-contours.voice")
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    with open(dest, "wb") as f:
        f.write(out)
    print("wrote", dest)


if __name__ == "__main__":
    main()

"""How well a voice's melody carries the accent, on the training side.

    python3 -m voicelab accent IMAGE [--words N] [--pitch]
        [--workers N]

The training corpus has no minimal accent pairs (the reference reads a
made-up word with the accent its dictionary gives), so each short
generated training word is rendered twice with the voice: with its own
accent and with the other reading (accent on the first mora moved to the
last, any other moved to the first).  The word counts as told apart when
the rendering with its own accent is nearer the reference's melody
(evaluate.melody_distance, the measure the held-out homophones are
decided by).  Prints the share told apart and the mean distances;
--pitch adds the evaluation's pitch figure over hand-written training
sentences.
"""

import argparse
import multiprocessing
import random

import numpy as np

from voicelab.analysis import dsp
from voicelab.corpus import reference
from voicelab.corpus import training_set
from voicelab.measure import evaluate
from voicelab import synth

SEED = 5
WORDS = 300
SENTENCES = 60
SMALL = "ャュョァィゥェォ"




def morae(phonetic):
    """The morae of a one-phrase phonetic string (marks dropped, "_" kept
    with the mora it devoices)."""
    out, mark = [], ""
    for ch in phonetic:
        if ch == "_":
            mark = ch
        elif ch in SMALL and out:
            out[-1] += ch
        elif ch not in "'。":
            out.append(mark + ch)
            mark = ""
    return out


def other_reading(phonetic):
    """The word with the other accent, or None when it has no accent mark."""
    body = phonetic.rstrip("。")
    if "'" not in body:
        return None
    ms = morae(body)
    k = len(morae(body[:body.index("'")]))
    new = len(ms) if k == 1 else 1
    return "".join(m + ("'" if i + 1 == new else "")
                   for i, m in enumerate(ms)) + "。"


def words(cache, count=WORDS):
    items = [it for it in training_set.load_training(cache, ("generated",))
             if "、" not in it["phonetic"] and "/" not in it["phonetic"]
             and 2 <= len(morae(it["phonetic"])) <= 4
             and other_reading(it["phonetic"])]
    random.Random(SEED).shuffle(items)
    return items[:count]


def sentences(cache, count=SENTENCES):
    """Hand-written training sentences for the pitch figure."""
    items = list(training_set.load_training(cache, ("train",)))
    random.Random(SEED).shuffle(items)
    return items[:count]


def _pitch(job):
    out, ref = job
    _, path = dsp.dtw(out.mcep, ref.mcep, path=True)
    return evaluate.pitch_distance(out, ref, path)


def pitch_figure(image, items, pool):
    """The evaluation's pitch figure (mean absolute semitone difference
    along the mel-cepstral alignment, each sentence's median difference
    taken out) over training sentences."""
    lib = synth.Library()
    jobs = [(evaluate.Rendition(dsp.read_wav(lib.say(it["phonetic"], image))),
             evaluate.Rendition(dsp.read_wav(it["wav"]))) for it in items]
    found = [d for d in pool.map(_pitch, jobs) if d is not None]
    return float(np.mean(found))


def _distances(job):
    own, other, ref = job
    return evaluate.melody_distance(own, ref), evaluate.melody_distance(other, ref)


def measure(image, items, pool):
    lib = synth.Library()
    jobs = []
    for it in items:
        own = evaluate.Rendition(dsp.read_wav(lib.say(it["phonetic"], image)))
        other = evaluate.Rendition(dsp.read_wav(
            lib.say(other_reading(it["phonetic"]), image)))
        jobs.append((own, other, evaluate.Rendition(dsp.read_wav(it["wav"]))))
    found = pool.map(_distances, jobs)
    told = [a < b for a, b in found]
    own = [a for a, _ in found if np.isfinite(a)]
    other = [b for _, b in found if np.isfinite(b)]
    return 100.0 * np.mean(told), float(np.mean(own)), float(np.mean(other))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("image", help="a voice image, or 'builtin'")
    ap.add_argument("--words", type=int, default=WORDS)
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    ap.add_argument("--workers", type=int, default=evaluate.WORKERS)
    ap.add_argument("--pitch", action="store_true",
                    help="also the pitch figure over training sentences")
    args = ap.parse_args()
    image = None
    if args.image != "builtin":
        with open(args.image, "rb") as f:
            image = f.read()
    items = words(args.cache, args.words)
    with multiprocessing.Pool(args.workers) as pool:
        told, own, other = measure(image, items, pool)
        print("%d training words: accent told apart %.1f %%, melody distance "
              "own %.2f, other reading %.2f semitones" % (len(items), told, own, other))
        if args.pitch:
            sents = sentences(args.cache)
            print("%d training sentences: pitch %.2f semitones"
                  % (len(sents), pitch_figure(image, sents, pool)))


if __name__ == "__main__":
    main()

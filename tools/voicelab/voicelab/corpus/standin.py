"""Recordings of a stand-in speaker, for trying the builder from recordings
(python3 -m voicelab build --recordings) on a voice that no shipped voice
uses.  Only tests and figures use them; no voice built from them ships.

    python3 -m voicelab standin [--lines N] [--alpha A] [--pitch P] --out DIR

The speaker is Open JTalk with the HTS voice nitech-jp-atr503-m001 at
another all-pass constant (-a; below the voice's own 0.55 the formants
rise) and another pitch (-fm, half tones), at Open JTalk's own rate of
48000 Hz.  The lines are the first N training sentences (corpus/train.txt
without those that overlap a held-out item) in a fixed shuffled order; DIR
gets NNNN.wav for each and script.txt, one line of text each.
"""

import argparse
import os
import random
import tempfile
from concurrent.futures import ThreadPoolExecutor

from voicelab.corpus import reference
from voicelab.corpus import training_set

SEED = 20270104
ALPHA = 0.45
PITCH = 5.0
WORKERS = 3


def script_lines(cache=reference.DEFAULT_CACHE, count=None):
    """The training sentences that no held-out item overlaps, in a fixed
    shuffled order (the first count of them)."""
    reference.build(cache, corpora={"train": None, "heldout": None,
                                    "words": None})
    held = {name for name, _, _ in training_set.overlaps(cache, ("train",))}
    texts = [text for i, text in enumerate(reference.read_corpus("train"))
             if reference.item_name("train", i) not in held]
    random.Random(SEED).shuffle(texts)
    return texts[:count]


def write(texts, out, alpha=ALPHA, pitch=PITCH):
    """Writes out/NNNN.wav (Open JTalk's rate) and out/script.txt."""
    os.makedirs(out, exist_ok=True)
    options = ["-a", "%g" % alpha, "-fm", "%g" % pitch]

    def one(i, text):
        wav = os.path.join(out, "%04d.wav" % i)
        if not os.path.exists(wav):
            with tempfile.TemporaryDirectory() as tmp:
                reference.synthesize(text, os.path.join(tmp, "8k.wav"),
                                     options, native=wav)
    with ThreadPoolExecutor(max_workers=WORKERS) as pool:
        for job in [pool.submit(one, i, t) for i, t in enumerate(texts)]:
            job.result()
    with open(os.path.join(out, "script.txt"), "w", encoding="utf-8") as f:
        f.write("".join(t + "\n" for t in texts))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--lines", type=int, default=400)
    ap.add_argument("--alpha", type=float, default=ALPHA)
    ap.add_argument("--pitch", type=float, default=PITCH)
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    texts = script_lines(args.cache, args.lines)
    write(texts, args.out, args.alpha, args.pitch)
    print("wrote %d recordings and script.txt to %s" % (len(texts), args.out))

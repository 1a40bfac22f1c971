"""Quiet dips: short near-silent gaps inside words that have no closure.

    python3 -m voicelab dips [--voice NAME=IMAGE ...]
        [--heldout]

A word without a plosive, an affricate or a geminate has no reason to fall
silent between its first and last sound, but a voice whose sets or rows
leave a frame nearly without gain opens a gap there that a listener hears
as a stop.  The rule: in 10 ms frames (80 samples, no overlap) of the
output, a frame DIP_DB under the word's loudest, between the first and the
last frame within EDGE_DB of it, is a dip; a word with at least one dip
counts once.

The fits log the count on their training words each round (dips_of);
run as a program it prints the count on fit/templates.py's training sample (its
words and pair words without a stop) for the reference and each voice, and
with --heldout on the held-out and feature words too (for the record).
"""

import argparse
import re

import numpy as np

from voicelab.analysis import dsp
from voicelab.corpus import reference
from voicelab.corpus import sample
from voicelab import synth

DIP_DB = 45.0
EDGE_DB = 30.0
FRAME = 80
# Morae that close the tract on purpose: plosives, affricates and the
# geminate (all the kana whose consonant starts with a closure).
CLOSURE = re.compile("[カキクケコタチツテトパピプペポガギグゲゴダヂヅデドバビブベボッ]")


def stopless(item):
    """Whether an item is a single word without a closure."""
    p = item["phonetic"]
    return "、" not in p and "/" not in p and not CLOSURE.search(p)


def dip_frames(x):
    """Indices of the dip frames of an utterance (samples x)."""
    e = 10 * np.log10(np.mean(np.square(dsp.frames(x.astype(float), FRAME, FRAME)),
                              axis=1) + 1e-3)
    peak = e.max()
    inside = np.nonzero(e > peak - EDGE_DB)[0]
    a, b = inside[0], inside[-1]
    return [int(a + i) for i in np.nonzero(e[a:b] < peak - DIP_DB)[0]]


def dips_of(lib, image, items):
    """The stopless items among items whose output with image (None: the
    reference's own speech) has a dip: (number of stopless items, names of
    those with a dip)."""
    words = [it for it in items if stopless(it)]
    bad = []
    for it in words:
        if image is None:
            x = dsp.read_wav(it["wav"])
        else:
            x = dsp.read_wav(lib.say(it["phonetic"], image))
        if dip_frames(x):
            bad.append(it["name"])
    return len(words), bad


def training_words(cache):
    """fit/templates.py's training words and pair words (its fixed sample, before
    the plausibility filter)."""
    words, _, pairs = sample.training_sample(cache)
    return words + pairs


def heldout_words(cache):
    """The held-out confusable words and the feature words (the figure of
    the held-out side, logged only)."""
    return (reference.load_corpus(cache, "words")
            + reference.load_corpus(cache, "features"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--voice", action="append", default=[],
                    help="NAME=IMAGE (repeatable)")
    ap.add_argument("--heldout", action="store_true",
                    help="also the held-out and feature words (logged only)")
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    args = ap.parse_args()
    lib = synth.Library()
    voices = [("reference", None)] + synth.voice_images(args.voice)
    sides = [("training", training_words(args.cache))]
    if args.heldout:
        sides.append(("held-out", heldout_words(args.cache)))
    by_name = {it["name"]: it for _, items in sides for it in items}
    for side, items in sides:
        for name, image in voices:
            n, bad = dips_of(lib, image, items)
            print("%s %s: %d of %d stopless words with a dip %s"
                  % (side, name, len(bad), n,
                     " ".join(by_name[b].get("text", b) for b in bad)))


if __name__ == "__main__":
    main()

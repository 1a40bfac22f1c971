#!/usr/bin/env python3
"""How synthesize_many scales with threads: the kana readings of
bench/sentences.tsv, repeated, spoken on 1, 2, 4 and 8 threads.

    thread_scaling.py [--repeat N] [--join N] [--rounds N] [--workers 1,2,4,8]

Prints, per thread count, the best wall time of --rounds runs, utterances
per second, seconds of speech per second and the speed-up over one thread.
--join N speaks N sentences as one utterance, so that each call is longer
and the part of the time spent in Python (which holds the GIL) smaller. The
library is found as the package finds it (VELMORA2_LIBRARY names it).
"""

import argparse
import os
import time

import velmora2

SENTENCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "bench",
                         "sentences.tsv")


def readings(path):
    with open(path, encoding="utf-8") as file:
        rows = [line.rstrip("\n").split("\t") for line in file if line.strip() and not line.startswith("#")]
    return [row[2] for row in rows]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sentences", default=os.path.normpath(SENTENCES))
    parser.add_argument("--repeat", type=int, default=40, help="times each sentence is spoken per run")
    parser.add_argument("--join", type=int, default=1, help="sentences per utterance")
    parser.add_argument("--rounds", type=int, default=3, help="runs per thread count; the best counts")
    parser.add_argument("--workers", default="1,2,4,8")
    options = parser.parse_args()

    sentences = readings(options.sentences)
    texts = ["".join(sentences[(i + k) % len(sentences)] for k in range(options.join))
             for i in range(len(sentences))] * options.repeat
    reference = velmora2.synthesize_many(texts, workers=1)
    speech_seconds = sum((len(wav) - 44) / 2 for wav in reference) / 8000
    print("%d utterances (%d of %d sentences, x %d), %.1f s of speech, %d processors"
          % (len(texts), len(sentences), options.join, options.repeat, speech_seconds, os.cpu_count()))
    print("%7s %9s %12s %10s %8s" % ("threads", "best s", "utterances/s", "speech x", "speed-up"))
    single = None
    for workers in [int(value) for value in options.workers.split(",")]:
        best = None
        for _ in range(options.rounds):
            start = time.perf_counter()
            images = velmora2.synthesize_many(texts, workers=workers)
            elapsed = time.perf_counter() - start
            if images != reference:
                raise SystemExit("%d threads gave other images than one" % workers)
            best = elapsed if best is None else min(best, elapsed)
        single = single or best
        print("%7d %9.3f %12.1f %10.1f %8.2f"
              % (workers, best, len(texts) / best, speech_seconds / best, single / best))


if __name__ == "__main__":
    main()

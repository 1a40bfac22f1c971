"""The training side's figures of voice images, side by side.

    python3 -m voicelab figures IMAGE ... [--workers N]

On fit/templates.py's fixed training sample (the items plausible with the first
image, so that all images are scored on the same items): fit/templates.py's loss
without the energy term, the energy term's distance (dB), the training
words and pair words recognised among the first fit_loss.RECOGNISED_WORDS of
each, the duration ratios, the quiet dips on the sample's stopless words
(measure/dips.py), measure/levels.py's mean absolute level difference over its training
words, and the check pair words (corpus/checkpairs.txt) and the check
words (corpus/checkwords.txt, real words), which no fit reads, each
recognised among all of their corpus as the evaluation recognises its
words (with --classes, per feature class too).  Held-out items take no
part.
"""

import argparse
import multiprocessing
import os

from voicelab.analysis import dsp
from voicelab.corpus import reference
from voicelab.fit import loss as fit_loss
from voicelab.measure import dips
from voicelab.measure import evaluate
from voicelab.measure import levels

evaluate = evaluate


def check_recognition(image, items, refs, classes, lib, pool):
    """Per cent of the words of a check corpus heard as themselves among all
    of them, and the same per feature class."""
    outs = [evaluate.Rendition(dsp.read_wav(lib.say(it["phonetic"], image)))
            for it in items]
    total, per_class, _ = evaluate.recognise_words(outs, refs, classes, items,
                                                   pool)
    return total, per_class


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("images", nargs="+")
    ap.add_argument("--workers", type=int, default=4)
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    ap.add_argument("--classes", action="store_true",
                    help="print the check pairs and check words per feature "
                         "class")
    args = ap.parse_args()
    images = []
    for p in args.images:
        with open(p, "rb") as f:
            images.append(f.read())
    lib = fit_loss.library()
    dip_words = dips.training_words(args.cache)
    level_words = levels.training_words(args.cache, levels.ITEMS)
    checks = [(c, evaluate.references(args.cache, c),
               reference.word_classes(c)) for c in ("checkpairs", "checkwords")]
    with multiprocessing.Pool(args.workers) as pool:
        loss = fit_loss.Loss(args.cache, pool, images[0])
        print("%-44s %8s %6s %6s %6s %6s %6s %5s %7s %6s %6s" % (
            "image", "loss", "energy", "words", "pairs", "dur w", "dur s",
            "dips", "levels", "check", "checkw"))
        for p, image in zip(args.images, images):
            d = fit_loss.loss_of(image, loss, detail=True)
            words = fit_loss.training_recognition(image, loss.words, loss.word_refs, pool)
            pairs = fit_loss.training_recognition(image, loss.pairs, loss.pair_refs, pool)
            table = levels.measure(level_words, [("v", image)], lib)
            figures = [(c, check_recognition(image, items, refs, classes,
                                             lib, pool))
                       for c, (items, refs), classes in checks]
            print("%-44s %8.3f %6.2f %6.1f %6.1f %6.3f %6.3f %5d %7.2f %6.1f %6.1f" % (
                os.path.relpath(p), d["loss_without_energy"], d["energy_db"],
                words, pairs, d["word_duration"], d["sentence_duration"],
                len(dips.dips_of(lib, image, dip_words)[1]),
                levels.level_error(table, "v"),
                *[total for _, (total, _) in figures]), flush=True)
            for c, (_, per_class) in figures if args.classes else ():
                print("    %s by class: " % c + "  ".join(
                    "%s %.0f" % (k, per_class[k]) for k in sorted(per_class)),
                    flush=True)


if __name__ == "__main__":
    main()

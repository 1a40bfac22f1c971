"""Sets the units' noise weights so that fricatives, affricates, h and the
aspiration of the plosives stand as far under the vowels as the
reference's.

    python3 -m voicelab fit levels --voice default|large
        [--rounds N] [--minutes M] [--items N]

The training loss of fit/templates.py compares MFCCs without their energy term, so
it does not see how loud a consonant is against its vowels: the fitted
noise weights left s, sh, ch, ts and the aspirations 10 to 20 dB louder,
against the vowels, than the reference's (measure/levels.py).  Each round builds
the voice from its template values (its recipe's), measures the
levels with measure/levels.py over the first N generated training words, and
scales each weight by the level difference of the classes it sounds in
(a weight of two classes takes their mean), within 1 to 255.  The values
are written to build/voicelab/state/VOICE-timing.json after every round,
and a run starts from what is there, so a run that is stopped (or ends after --minutes)
resumes where it was; every round is printed.
"""

import argparse
import json
import os
import time

from voicelab.artefacts import timing
from voicelab.build import recipes
from voicelab.corpus import reference
from voicelab.fit import voice_builder
from voicelab.measure import levels
from voicelab.voice import units

# Template value -> the classes of measure/levels.py whose level it sets.
# Two weights of one class are scaled alike, which scales the class's
# level by the same factor.  The plosives and affricates (bursts and
# aspiration) keep theirs: their level is mostly the burst's, and scaled
# down to the reference's level, bursts, aspiration and the affricates'
# frication vanish, and the training loss and words fell (README).
WEIGHTS = {
    "noise_s": ("s",), "noise_sh": ("sh",), "noise_f": ("f",),
    "vfric_noise": ("z", "j"), "vfric_pulse": ("z", "j"),
    "h_weight": ("h",), "h_weight_end": ("h",),
}
CLASSES = sorted({c for cs in WEIGHTS.values() for c in cs})


def corrected(values, diff):
    out = dict(values)
    for name, classes in WEIGHTS.items():
        d = [diff[c] for c in classes if c in diff]
        if not d:
            continue
        cur = values.get(name, units.DESIGNED[name])
        new = int(round(cur * 10 ** (-sum(d) / len(d) / 20)))
        out[name] = max(1, min(255, new))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--voice", choices=["default", "large"], default="default")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--minutes", type=float,
                    help="start no round after this many minutes")
    ap.add_argument("--items", type=int, default=3000)
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    args = ap.parse_args()
    items = levels.training_words(args.cache, args.items)
    builder = voice_builder.VoiceBuilder(args.voice, args.cache)
    start = timing.state_path(args.voice)
    values = timing.load(start if os.path.exists(start)
                         else recipes.load(args.voice).timing)
    started = time.time()
    for rnd in range(args.rounds + 1):
        image = builder.image(values)
        table = levels.measure(items, [(args.voice, image)])
        diff = levels.differences(table, args.voice)
        print(json.dumps({"round": rnd,
                          "error_db": round(levels.level_error(
                              table, args.voice, CLASSES), 2),
                          "difference_db": {c: round(diff[c], 1)
                                            for c in CLASSES if c in diff},
                          "values": {n: values.get(n, units.DESIGNED[n])
                                     for n in WEIGHTS}}), flush=True)
        if rnd == args.rounds or (args.minutes is not None and
                                  time.time() - started > 60 * args.minutes):
            break
        values = corrected(values, diff)
        timing.save(timing.state_path(args.voice), values, units.DESIGNED)


if __name__ == "__main__":
    main()

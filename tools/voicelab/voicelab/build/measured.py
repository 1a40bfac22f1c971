"""The unit inventory as measured on the reference's readings of the
training sentences: the transition keys they look up most and the steady
units' durations (the large voice's, and the built-in voice's with
--reference-keys or --measured-durations)."""

import collections

from voicelab import paths
from voicelab.analysis import durations
from voicelab.corpus import symbols
from voicelab.voice import generator as voicegen
from voicelab.voice import units

TRANSITION_COUNT = 255


def transition_keys(items, count=TRANSITION_COUNT - 1):
    """The `count` keys the reference's readings of the training sentences
    look up most (then by the generator's count, then the lower key)."""
    counts = collections.Counter()
    for it in items:
        codes = symbols.rewrite(symbols.read_kana(it["phonetic"].replace("_", "")))
        for kind, key in symbols.unit_keys(codes):
            if kind == "T":
                counts[key] += 1
    extra = voicegen.count_transition_keys(
        paths.TRAIN_CORPUS)
    # Keys the readings never look up are ranked by the generator's count,
    # then come the other keys input can look up.
    possible = set()
    for prev in [8] + symbols.FINAL_MORA_CODES:
        for code in symbols.FINAL_MORA_CODES + [6, 7, 8, 9]:
            possible.add(symbols.transition_key(prev, code))
    ranked = sorted(set(counts) | set(extra) | possible,
                    key=lambda k: (-counts[k], -extra[k], k))
    keys = []
    for k in ranked:
        try:
            units.transition_unit(k, units.DESIGNED)  # has it a template?
        except AssertionError:
            continue
        keys.append(k)
        if len(keys) == count:
            break
    return sorted(keys), counts


def measured_durations(items, steady, trans, report=False):
    by_key = {u.key: u.duration for u in trans}
    fallback = by_key[voicegen.FALLBACK_KEY]
    targets, skipped = durations.measure(
        items, lambda k: by_key.get(k, fallback))
    changed = durations.apply(steady, targets)
    if report:
        print("durations: %d steady units retimed (%d items not aligned)"
              % (changed, skipped))

"""The voice lab's pure functions: the homophone stage of the word measure,
the other accent of a training word, and the level limits of a fitted set.
They need numpy but neither the library nor the reference speech."""

import json
import os

import numpy as np
import pytest

from voicelab import paths
from voicelab.analysis import dsp
from voicelab.corpus import reference
from voicelab.fit import loss as fit_loss
from voicelab.fit import search
from voicelab.fit import sets as fit_sets
from voicelab.measure import accent
from voicelab.measure import evaluate
from voicelab.voice import voice_sets


FS = 8000


def voiced(start_hz, end_hz, seconds=0.6, formants=(700.0, 1200.0)):
    """A vowel-like sound whose F0 glides from start_hz to end_hz: a
    harmonic-rich pulse train through two resonances, with silence around
    it, as 16-bit samples."""
    n = int(seconds * FS)
    f0 = np.geomspace(start_hz, end_hz, n)
    phase = np.cumsum(f0) / FS
    x = np.zeros(n)
    for h in range(1, 30):
        x += np.sin(2 * np.pi * h * phase) / h
    for f, bw in zip(formants, (90.0, 110.0)):
        r = np.exp(-np.pi * bw / FS)
        a1, a2 = -2 * r * np.cos(2 * np.pi * f / FS), r * r
        y = np.zeros(n)
        for i in range(n):
            y[i] = x[i] - a1 * (y[i - 1] if i else 0) - a2 * (y[i - 2] if i > 1 else 0)
        x = y
    x *= 8000 / np.abs(x).max()
    quiet = np.zeros(800)
    return np.concatenate([quiet, x, quiet]).astype(np.int16)


def test_homophones_group_words_that_differ_only_in_the_accent_mark():
    items = [{"phonetic": "ハ'シ。"}, {"phonetic": "ハシ'。"},
             {"phonetic": "ハシ。"}, {"phonetic": "ア'メ。"}]
    assert evaluate.homophones(items) == [[0, 1, 2], [0, 1, 2], [0, 1, 2], [3]]


def test_homophones_are_told_apart_by_melody_at_another_register():
    # Two readings of one word with the same spectra, the first falling
    # (accent on its first mora), the second rising, and a word of other
    # vowels.  Outputs an octave above the references, with the same
    # melodies, are each heard as their own word; swapped melodies are
    # heard as each other.
    items = [{"phonetic": "ハ'シ。"}, {"phonetic": "ハシ'。"},
             {"phonetic": "イ'エ。"}]
    refs = [evaluate.Rendition(voiced(140, 100)),
            evaluate.Rendition(voiced(100, 140)),
            evaluate.Rendition(voiced(120, 110, formants=(300.0, 2200.0)))]
    classes = [("accent",), ("accent",), ("vowel",)]
    outs = [evaluate.Rendition(voiced(280, 200)),
            evaluate.Rendition(voiced(200, 280)),
            evaluate.Rendition(voiced(240, 220, formants=(300.0, 2200.0)))]
    assert evaluate.recognise_words(outs, refs, classes, items) == (
        100.0, {"accent": 100.0, "vowel": 100.0}, [])
    swapped = [outs[1], outs[0], outs[2]]
    accuracy, per_class, confusions = evaluate.recognise_words(
        swapped, refs, classes, items)
    assert confusions == [(0, 1), (1, 0)]
    assert per_class == {"accent": 0.0, "vowel": 100.0}


@pytest.mark.parametrize("phonetic, other", [
    ("ハ'シ。", "ハシ'。"),
    ("ハシ'。", "ハ'シ。"),
    ("カミ'サマ。", "カ'ミサマ。"),
    ("キャ'ク。", "キャク'。"),
    ("_ス'シ。", "_スシ'。"),
    ("ハシ。", None),
])
def test_other_reading_moves_the_accent_between_first_and_last_mora(phonetic, other):
    assert accent.other_reading(phonetic) == other


def _committed(name):
    with open(os.path.join(paths.ROOT, "voices", "default", name + ".json")) as f:
        return json.load(f)


@pytest.fixture(scope="module")
def built_in_sets():
    return _committed("sets")["sets"], _committed("pulse")["samples"]


def test_scaled_levels_keep_a_set_at_factor_one_and_hold_it_within_the_limits(built_in_sets):
    sets, pulse = built_in_sets
    s = next(s for s in sets if s["noise_level"] < 4096 and s["pulse_level"] > 1000)
    q = s["lsp"]
    assert fit_sets.scaled_levels(s, q, 1.0, pulse) == (q, s["pulse_level"], s["noise_level"])

    # Scaled far up, the pulse level stops where the steady output would
    # reach the peak limit, and a noise level under 4096 stays under it.
    _, pl, nl = fit_sets.scaled_levels(s, q, 50.0, pulse)
    _, peak = voice_sets._pulse_response(q, pulse)
    full = voice_sets.UNIT_GAIN * 4096 / voice_sets.FULL_WEIGHT
    assert pl < s["pulse_level"] * 50
    assert pl * peak <= full * voice_sets.PEAK_LIMIT
    assert (pl + 1) * peak > full * voice_sets.PEAK_LIMIT or pl == 32767
    assert nl == 4095

    # A factor that rounds a level to 0 gives no set.
    assert fit_sets.scaled_levels(s, q, 1e-6, pulse) is None


def test_joined_moves_take_all_paying_moves_or_the_best_single_one():
    # The loss adds up each value's own cost, except that a and b moved
    # together cost extra: then only the better single move is taken.
    def loss(v, clash=0.0):
        return abs(v["a"] - 1) + abs(v["b"] - 2) + abs(v["c"]) + (
            clash if (v["a"], v["b"]) == (1, 2) else 0.0)

    values = {"a": 0, "b": 0, "c": 0}
    base = loss(values)
    best = {"a": (base - 1, 1), "b": (base - 2, 2)}
    assert search.joined_moves(values, base, best, loss) == (
        {"a": 1, "b": 2, "c": 0}, 0.0, {"a": 1, "b": 2})
    assert search.joined_moves(values, base, best, lambda v: loss(v, 5.0)) == (
        {"a": 0, "b": 2, "c": 0}, base - 2, {"b": 2})
    assert search.joined_moves(values, base, {}, loss) == (values, base, {})


def test_contrast_term_charges_a_pair_word_made_like_its_partner(monkeypatch):
    # A minimal pair of two vowel-like words.  An output of the first word
    # near its own reference has no pair hinge, so the contrast term adds
    # nothing; an output that sounds like the partner has one, and the
    # term adds W times it over the number of contrast words.
    a, b = (700.0, 1200.0), (300.0, 2200.0)
    refs = [evaluate.Rendition(voiced(140, 100, formants=a)),
            evaluate.Rendition(voiced(140, 100, formants=b))]
    pairs = [{"name": "pairs-000"}, {"name": "pairs-001"}]
    loss = type("Loss", (), dict(words=[], word_refs=[], competitors=[],
                                 sentences=[], sentence_refs=[], pairs=pairs,
                                 pair_refs=refs, partners=[[1], [0]],
                                 energy=0.0))
    monkeypatch.setitem(fit_sets._W, "loss", loss)
    own = evaluate.Rendition(voiced(140, 100, formants=(690.0, 1230.0)))
    alike = evaluate.Rendition(voiced(140, 100, formants=(320.0, 2150.0)))

    def part(out, weight, contrast={0, 1}):
        monkeypatch.setitem(fit_sets._W, "contrast", contrast)
        monkeypatch.setitem(fit_sets._W, "contrast_weight", weight)
        return fit_sets._contribution(0, out)

    assert part(own, 10.0) == pytest.approx(part(own, 0.0))
    d = dsp.dtw(alike.word_features, refs[0].word_features)
    hinge = fit_loss.hinge(alike.word_features, d, refs, [1])
    assert hinge > fit_loss.MARGIN
    assert part(alike, 10.0) - part(alike, 0.0) == pytest.approx(10.0 * hinge / 2)
    # A word outside the contrast classes pays no contrast term.
    assert part(alike, 10.0, contrast={1}) == pytest.approx(part(alike, 0.0))
    assert part(alike, 0.0) > part(own, 0.0)


def test_contrast_pairs_pick_the_pair_words_of_the_named_classes():
    groups = reference.read_groups("pairs")
    first, second = groups[0][0], next(c for c, _ in groups if c != groups[0][0])
    g2 = next(g for g, (c, _) in enumerate(groups) if c == second)
    names = reference.word_classes("pairs")
    i2 = next(i for i, (_, g) in enumerate(names) if g == g2)
    pairs = [{"name": "pairs-%03d" % i} for i in (0, 1, i2)]
    assert fit_loss.contrast_pairs(pairs) == {0, 1, 2}
    assert fit_loss.contrast_pairs(pairs, {first}) == {0, 1}
    assert fit_loss.contrast_pairs(pairs, {second}) == {2}


def test_held_gain_keeps_a_set_output_power(built_in_sets):
    sets, _ = built_in_sets
    old, new = sets[1]["lsp"], sets[2]["lsp"]
    g = fit_sets.held_gain(old, new)

    def power(q):
        # Energy of the impulse response of 1/A, run out in the time
        # domain: the power of white noise through the filter.
        a = fit_sets.lsp.q15_to_poly(q)
        h = np.zeros(4000)
        for n in range(len(h)):
            acc = 1.0 if n == 0 else 0.0
            for k in range(1, min(n, len(a) - 1) + 1):
                acc -= a[k] * h[n - k]
            h[n] = acc
        return float(np.sum(h * h))
    assert g * g * power(new) == pytest.approx(power(old), rel=1e-3)
    assert fit_sets.held_gain(old, old) == pytest.approx(1.0)

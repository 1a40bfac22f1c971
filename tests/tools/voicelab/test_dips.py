"""The quiet-dip rule of the voice lab (measure/dips.py) on made-up signals and
phonetic strings; needs numpy but neither the library nor the reference
speech."""

import numpy as np
import pytest

from voicelab.measure import dips

FS = 8000


def tone(seconds, amplitude=10000.0):
    t = np.arange(int(seconds * FS)) / FS
    return amplitude * np.sin(2 * np.pi * 220 * t)


def quiet(seconds, under_db):
    """A tone under_db below tone()'s level."""
    return tone(seconds, 10000.0 * 10 ** (-under_db / 20))


@pytest.mark.parametrize("phonetic, expected", [
    ("ミス。", True),
    ("ハ'ラ。", True),
    ("サンマ。", True),
    ("キタ。", False),       # plosive
    ("ミツ。", False),       # affricate
    ("イッサ。", False),     # geminate
    ("ガン。", False),       # voiced plosive
    ("ハ'ル/ミ'ス。", False),  # two accent phrases: not one word
])
def test_stopless_words(phonetic, expected):
    assert dips.stopless({"phonetic": phonetic}) is expected


def test_a_deep_gap_inside_the_word_is_a_dip_and_a_shallow_one_or_silence_around_it_is_not():
    gap = np.concatenate([tone(0.2), quiet(0.03, 60), tone(0.2)])
    found = dips.dip_frames(gap)
    # The gap covers samples 1600 to 1840, frames 20 to 22 of 80 samples.
    assert found and set(found) <= {19, 20, 21, 22} and 20 in found
    assert dips.dip_frames(np.concatenate([tone(0.2), quiet(0.03, 40),
                                           tone(0.2)])) == []
    silence = np.zeros(int(0.1 * FS))
    assert dips.dip_frames(np.concatenate([silence, tone(0.3), silence])) == []
    # A quiet stretch (35 dB under) that is not inside the loud part
    # moves the edges no further than the loud part.
    assert dips.dip_frames(np.concatenate([quiet(0.1, 35), silence, tone(0.3)])) == []

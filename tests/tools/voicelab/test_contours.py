"""The contour fit on readings that are not the speaker's own labels: a
phrase that the speaker accented otherwise must not shape its labelled
pattern's record."""

import numpy as np

from voicelab.voice import contours
from voicelab.voice import prosody


def _melody(values, offset):
    """Semitones of a phrase that follows contour values exactly."""
    return np.array(values, float) / contours.library_scale() + offset


def test_phrases_spoken_with_another_accent_are_left_out_of_the_fit():
    # Four-mora final phrases labelled unaccented (1, 4, 0, 1): ten spoken
    # so, with a somewhat higher second mora than designed, and seven
    # spoken accented on the second mora.
    own = [30, 86, 76, 60]
    other = prosody.FINAL[(4, 2)]
    found = {(1, 4, 0, 1): [_melody(own, o) for o in np.linspace(0, 2, 10)]
             + [_melody(other, o) for o in np.linspace(0, 2, 7)]}
    assert contours.agrees((1, 4, 0), found[(1, 4, 0, 1)][0])
    assert not contours.agrees((1, 4, 0), found[(1, 4, 0, 1)][-1])
    _, final, _ = contours.fitted_tables(found, agreeing=True)
    mean = np.mean(prosody.FINAL[(4, 0)])
    assert final[(4, 0)] == [int(round(mean + v - np.mean(own))) for v in own]
    _, mixed, _ = contours.fitted_tables(found)
    assert mixed[(4, 0)] != final[(4, 0)]

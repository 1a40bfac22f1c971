"""Recordings aligned to their readings by DTW against our own synthesis.

For each line, our speech of its reading (alignment/rendition.py) and the
recording (resampled to 8000 Hz) are matched frame by frame by DTW over
their MFCCs (each utterance's mean taken out, which removes much of the
difference between two speakers' channels), and the phones of our speech
are carried over to the recording along the path.  A line is not aligned,
and is said so in the report, when it has no reading, no recording, no
speech in its recording or speech of a length far from ours; the builder
also leaves out the lines whose DTW distance stands far above its
speaker's others (build/speaker.py).

Measured on 40 lines of the stand-in speaker (corpus/standin.py), whose
phones Open JTalk gives: the carried phone starts lie a median 15 ms from
the true ones, 92 % of them within 50 ms (the speech's leading silence
left out of the DTW; with it, 29 ms and 59 %).
"""

import numpy as np

from voicelab.alignment import rendition
from voicelab.analysis import dsp

# The recording's speech may last from LENGTH_RATIO[0] to LENGTH_RATIO[1]
# times ours.
LENGTH_RATIO = (0.5, 2.0)
MIN_SPEECH = 0.2          # seconds of speech a recording must have
SILENT = 33               # a recording whose peak stays below (-60 dB) is silent
MIN_PHONE = 0.005         # seconds: every carried phone keeps at least this


class Failure(Exception):
    """Why a line could not be aligned."""


def frame_map(path, n):
    """For each of our n frames, the recording's frame it meets on the DTW
    path (the mean where it meets several)."""
    sums, counts = np.zeros(n), np.zeros(n)
    for i, j in path:
        sums[i] += j
        counts[i] += 1
    idx = np.arange(n)
    ok = counts > 0
    return np.interp(idx, idx[ok], sums[ok] / counts[ok])


def carry(phones, mapping, ours_start, rec_start, length):
    """The phones [start, end, name] (seconds) of our speech carried to
    the recording of length seconds along the frame mapping between our
    speech from ours_start and the recording's from rec_start (seconds)."""
    frames = np.arange(len(mapping)) * dsp.HOP / dsp.FS

    def moved(t):
        f = float(np.interp(t - ours_start, frames, mapping))
        return rec_start + f * dsp.HOP / dsp.FS

    starts = [moved(s) for s, _, _ in phones]
    starts[0] = 0.0
    for k in range(1, len(starts)):
        starts[k] = max(starts[k], starts[k - 1] + MIN_PHONE)
    ends = starts[1:] + [max(length, starts[-1] + MIN_PHONE)]
    return [[round(s, 4), round(e, 4), p]
            for s, e, (_, _, p) in zip(starts, ends, phones)]


def features(x):
    """The MFCCs of an utterance's speech, without the silence before and
    after it."""
    a, b = dsp.trim_bounds(x)
    return dsp.mfcc(x[a:b])


def dtw_distance(ours, recording):
    """The normalised DTW distance of two utterances' features."""
    return dsp.dtw(ours, recording)


def align(notation, recording, voice, t, lib):
    """The phones of the recording (samples at 8000 Hz) of notation, and
    the alignment's normalised DTW distance of the MFCCs; raises Failure
    when it is not taken.
    The speech of each, without the silence before and after it, is
    aligned."""
    ours = rendition.speak(notation, voice, lib)
    phones = rendition.phones(notation, voice, t, len(ours))
    a0, b0 = dsp.trim_bounds(recording)
    speech = (b0 - a0) / dsp.FS
    if speech < MIN_SPEECH or np.abs(recording).max() < SILENT:
        raise Failure("no speech in the recording")
    a1, b1 = dsp.trim_bounds(ours)
    ratio = speech / ((b1 - a1) / dsp.FS)
    if not LENGTH_RATIO[0] <= ratio <= LENGTH_RATIO[1]:
        raise Failure("its speech lasts %.2f times ours" % ratio)
    fa, fb = dsp.mfcc(ours[a1:b1]), dsp.mfcc(recording[a0:b0])
    distance, path = dsp.dtw(fa, fb, path=True)
    return carry(phones, frame_map(path, len(fa)), a1 / dsp.FS, a0 / dsp.FS,
                 len(recording) / dsp.FS), distance

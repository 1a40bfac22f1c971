"""Signal analysis at 8000 Hz for the voice lab: frames, mel-cepstra,
MFCCs, DTW, LPC and formants, F0."""

import ctypes
import io
import os
import subprocess
import wave

import numpy as np

from voicelab import paths

FS = 8000
HOP = 80          # 10 ms
WIN = 200         # 25 ms
NFFT = 512


def read_wav(path_or_bytes):
    if isinstance(path_or_bytes, (bytes, bytearray)):
        f = wave.open(io.BytesIO(bytes(path_or_bytes)))
    else:
        f = wave.open(path_or_bytes)
    with f:
        assert f.getframerate() == FS and f.getsampwidth() == 2, path_or_bytes
        assert f.getnchannels() == 1
        x = np.frombuffer(f.readframes(f.getnframes()), dtype="<i2")
    return x.astype(np.float64)


def write_wav(path, x):
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(FS)
        f.writeframes(np.clip(np.round(x), -32768, 32767)
                      .astype("<i2").tobytes())


def frames(x, hop=HOP, win=WIN):
    if len(x) < win:
        x = np.concatenate([x, np.zeros(win - len(x))])
    n = 1 + (len(x) - win) // hop
    idx = np.arange(win)[None, :] + hop * np.arange(n)[:, None]
    return x[idx] * np.hanning(win)[None, :]


def trim_bounds(x, db=35.0):
    """First and end sample of x without its leading and trailing silence
    (frames more than db below the loudest frame)."""
    e = 10 * np.log10(np.mean(frames(x) ** 2, axis=1) + 1e-3)
    on = np.nonzero(e > e.max() - db)[0]
    if len(on) == 0:
        return 0, len(x)
    return (max(0, on[0] * HOP - HOP),
            min(len(x), on[-1] * HOP + WIN + HOP))


def trim(x, db=35.0):
    a, b = trim_bounds(x, db)
    return x[a:b]


def log_power(x, hop=HOP):
    power = np.abs(np.fft.rfft(frames(x, hop), NFFT)) ** 2
    return np.log(power + 1e-2)


# ---------------------------------------------------------------------------
# Mel-cepstrum: the cepstrally smoothed log spectrum read on a frequency axis
# warped by the first-order all-pass with alpha 0.31 (a mel-like scale at
# 8 kHz), coefficients of the log amplitude.

MCEP_ALPHA = 0.31
MCEP_ORDER = 24
_LIFTER = 30


def _warp_grid(alpha, n):
    w = np.linspace(0, np.pi, n)          # warped frequencies
    # inverse of the all-pass warping: a plain frequency for each warped one
    return w - 2 * np.arctan2(alpha * np.sin(w), 1 + alpha * np.cos(w))


def mcep(x, hop=HOP, order=MCEP_ORDER, alpha=MCEP_ALPHA):
    lp = 0.5 * log_power(x, hop)                       # log amplitude
    c = np.fft.irfft(lp, NFFT)[:, :_LIFTER]
    nb = NFFT // 2 + 1
    k = np.arange(nb)[:, None] * np.arange(_LIFTER)[None, :]
    basis = np.cos(np.pi * k / (nb - 1))
    basis[:, 1:] *= 2
    smooth = c @ basis.T                               # smoothed log amp
    grid = _warp_grid(alpha, nb) / np.pi * (nb - 1)
    warped = np.array([np.interp(grid, np.arange(nb), s) for s in smooth])
    cw = np.fft.irfft(warped, NFFT)[:, :order + 1]
    cw[:, 1:] *= 2
    return cw


def mcd_frames(a, b):
    """Mel-cepstral distortion in dB of aligned frames (c0 left out)."""
    d = a[:, 1:] - b[:, 1:]
    return (10 / np.log(10)) * np.sqrt(2 * np.sum(d * d, axis=1))


# ---------------------------------------------------------------------------
# MFCC: 24 triangular mel filters over 100-3800 Hz, 13 cepstra without c0,
# mean-normalised over the utterance.

def _mel(f):
    return 2595 * np.log10(1 + f / 700.0)


def _mel_filters(n=24, lo=100.0, hi=3800.0):
    edges = 700 * (10 ** (np.linspace(_mel(lo), _mel(hi), n + 2) / 2595) - 1)
    bins = np.arange(NFFT // 2 + 1) * FS / NFFT
    fb = np.zeros((n, len(bins)))
    for i in range(n):
        a, c, b = edges[i], edges[i + 1], edges[i + 2]
        fb[i] = np.clip(np.minimum((bins - a) / (c - a), (b - bins) / (b - c)),
                        0, None)
    return fb


_FB = _mel_filters()


def mfcc(x, hop=HOP, n=13):
    power = np.abs(np.fft.rfft(frames(x, hop), NFFT)) ** 2
    e = np.log(power @ _FB.T + 1e-1)
    k = np.arange(e.shape[1])
    dct = np.cos(np.pi / e.shape[1] * (k[None, :] + 0.5) * np.arange(n)[:, None])
    c = e @ dct.T
    c = c[:, 1:]
    return c - c.mean(axis=0)


# ---------------------------------------------------------------------------
# DTW with steps (1,1), (1,2), (2,1), (1,3), (3,1), each weighted by its
# length in both axes, so that the total weight is N + M for every path.

_STEPS = [(1, 1), (1, 2), (2, 1), (1, 3), (3, 1)]


_NATIVE_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                              "native", "dtw.c")
_NATIVE_LIBRARY = os.path.join(paths.ROOT, "build", "voicelab",
                               "libdtw.so")
_native = []


def _native_dtw():
    """native/dtw.c, compiled into build/voicelab on first use (None when
    no C compiler is at hand: the numpy version below is used then)."""
    if not _native:
        lib = None
        path = os.path.normpath(_NATIVE_LIBRARY)
        try:
            if not os.path.exists(path) or \
                    os.path.getmtime(path) < os.path.getmtime(_NATIVE_SOURCE):
                os.makedirs(os.path.dirname(path), exist_ok=True)
                tmp = "%s.%d" % (path, os.getpid())
                subprocess.run(["cc", "-O2", "-ffp-contract=off", "-shared",
                                "-fPIC", "-o", tmp, _NATIVE_SOURCE],
                               check=True)
                os.replace(tmp, path)
            lib = ctypes.CDLL(path)
            lib.dtw.restype = ctypes.c_double
        except (OSError, subprocess.CalledProcessError):
            lib = None
        _native.append(lib)
    return _native[0]


def _backtrack(choice, n, m):
    pairs = []
    i, j = n + 2, m + 2
    while i >= 3 and j >= 3:
        pairs.append((i - 3, j - 3))
        di, dj = _STEPS[choice[i, j]]
        i, j = i - di, j - dj
    return pairs[::-1]


def local_distances(a, b):
    return np.sqrt(np.maximum(
        (a * a).sum(1)[:, None] + (b * b).sum(1)[None, :] - 2 * a @ b.T, 0))


def dtw(a, b, path=False):
    """Normalised distance (and the path as index pairs) between two
    feature sequences (frames x dims), Euclidean local distance."""
    n, m = len(a), len(b)
    d = local_distances(a, b)
    lib = _native_dtw()
    if lib is not None:
        d = np.ascontiguousarray(d, dtype=np.float64)
        D = np.empty((n + 3) * (m + 3))
        choice = np.empty((n + 3, m + 3), dtype=np.int8)
        total = lib.dtw(d.ctypes.data_as(ctypes.c_void_p), n, m,
                        D.ctypes.data_as(ctypes.c_void_p),
                        choice.ctypes.data_as(ctypes.c_void_p))
        return (total, _backtrack(choice, n, m)) if path else total
    return _dtw_numpy(d, n, m, path)


def _dtw_numpy(d, n, m, path):
    inf = np.inf
    D = np.full((n + 3, m + 3), inf)
    D[2, 2] = 0.0        # origin before the first frames, with a margin
    choice = np.zeros((n + 3, m + 3), dtype=np.int8)
    for i in range(3, n + 3):
        best = np.full(m, inf)
        arg = np.zeros(m, dtype=np.int8)
        for s, (di, dj) in enumerate(_STEPS):
            cand = D[i - di, 3 - dj:m + 3 - dj] + (di + dj) * d[i - 3]
            better = cand < best
            best = np.where(better, cand, best)
            arg = np.where(better, s, arg)
        if i == 3:
            # first row: only the diagonal step from the origin
            best[:] = inf
            best[0] = 2 * d[0, 0]
            arg[0] = 0
        D[i, 3:] = best
        choice[i, 3:] = arg
    total = D[n + 2, m + 2] / (n + m)
    if not path:
        return total
    return total, _backtrack(choice, n, m)


# ---------------------------------------------------------------------------
# LPC and formants.

def levinson(r, order):
    """Predictor polynomial a[0] = 1, a[1..order] of autocorrelation r
    (Levinson-Durbin)."""
    a = np.zeros(order + 1)
    a[0] = 1.0
    e = r[0]
    for i in range(1, order + 1):
        k = -(r[i] + a[1:i] @ r[i - 1:0:-1]) / e
        a[1:i + 1] = a[1:i + 1] + k * np.concatenate([a[i - 1:0:-1], [1.0]])
        e *= 1 - k * k
    return a


def autocorrelation(frame, order):
    """The frame's autocorrelation at lags 0 to order."""
    return np.correlate(frame, frame, "full")[len(frame) - 1:len(frame) + order]


def lpc_of_autocorrelation(r, order):
    """The predictor polynomial of autocorrelation r, or None for a silent
    frame; r[0] is raised by a part in 10^9 so that Levinson stays stable."""
    if r[0] <= 0:
        return None
    r = r.copy()
    r[0] *= 1.0 + 1e-9
    return levinson(r, order)


def lpc(frame, order):
    return lpc_of_autocorrelation(autocorrelation(frame, order), order)


def formants(x, order=10, preemph=0.9):
    """F1, F2 (Hz) of a stretch of voiced speech: the medians over 25 ms
    frames of the two lowest LPC resonances with bandwidths below 500 Hz."""
    if len(x) < WIN:
        return None
    x = np.append(x[0], x[1:] - preemph * x[:-1])
    out = []
    for fr in frames(x, 40):
        a = lpc(fr, order)
        if a is None:
            continue
        roots = [z for z in np.roots(a) if z.imag > 0]
        fb = sorted((np.angle(z) * FS / (2 * np.pi),
                     -np.log(abs(z)) * FS / np.pi) for z in roots)
        fs = [f for f, bw in fb if f > 150 and bw < 500]
        if len(fs) >= 2:
            out.append(fs[:2])
    if not out:
        return None
    return np.median(np.array(out), axis=0)


def f0_track(x, hop=HOP, lo=60.0, hi=500.0):
    """F0 per frame (0 where unvoiced) from the normalised autocorrelation
    of 40 ms frames."""
    win = 320
    fr = frames(x, hop, win)
    fr = fr - fr.mean(axis=1, keepdims=True)
    spectrum = np.fft.rfft(fr, 2 * win)
    r = np.fft.irfft(spectrum * np.conj(spectrum), 2 * win)[:, :win]
    a, b = int(FS / hi), int(FS / lo)
    r0 = r[:, 0]
    k = a + np.argmax(r[:, a:b], axis=1)
    peak = r[np.arange(len(r)), k] / np.where(r0 > 0, r0, 1.0)
    f0 = FS / k
    return np.where((r0 > 1e3 * win) & (peak > 0.45), f0, 0.0)

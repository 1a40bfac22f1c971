"""Line spectral pairs: formants to an 8th-order all-pole polynomial, the
polynomial to LSP cosines in Q15, and a model of the synthesizer's integer
LSP-to-predictor conversion and synthesis filter for checking a set."""

import numpy as np

FS = 8000
ORDER = 8


def formants_to_poly(resonances, fs=FS):
    """A(z) = prod (1 - 2 r cos(theta) z^-1 + r^2 z^-2) for the given
    (frequency Hz, bandwidth Hz) pairs; four pairs make the 8th order."""
    assert len(resonances) == ORDER // 2
    a = np.array([1.0])
    for freq, bw in resonances:
        r = np.exp(-np.pi * bw / fs)
        theta = 2 * np.pi * freq / fs
        a = np.convolve(a, [1.0, -2 * r * np.cos(theta), r * r])
    return a


def poly_to_lsf(a):
    """Line spectral frequencies (radians, rising) of a monic A(z)."""
    a = np.asarray(a, dtype=float)
    ext = np.concatenate([a, [0.0]])
    p = ext + ext[::-1]
    q = ext - ext[::-1]
    # P has a root at z = -1, Q at z = +1; remove them.
    p, _ = np.polydiv(p, [1.0, 1.0])
    q, _ = np.polydiv(q, [1.0, -1.0])
    wp = np.sort(np.angle(np.roots(p)))
    wq = np.sort(np.angle(np.roots(q)))
    wp = wp[wp > 0]
    wq = wq[wq > 0]
    assert len(wp) == 4 and len(wq) == 4, "roots off the unit circle"
    lsf = np.sort(np.concatenate([wp, wq]))
    # The lowest frequency belongs to P: P and Q roots interlace.
    assert np.allclose(np.sort(wp), lsf[0::2]) and np.allclose(np.sort(wq), lsf[1::2])
    return lsf


def lsf_to_q15(lsf):
    q = [int(round(32768 * np.cos(w))) for w in lsf]
    return q


def q15_to_poly(q):
    """Floating-point A(z) of Q15 cosines (falling), as (P + Q) / 2."""
    w = np.arccos(np.asarray(q, dtype=float) / 32768.0)

    def half(ws):
        p = np.array([1.0])
        for x in ws:
            p = np.convolve(p, [1.0, -2 * np.cos(x), 1.0])
        return p
    p = np.convolve(half(w[0::2]), [1.0, 1.0])
    qq = np.convolve(half(w[1::2]), [1.0, -1.0])
    return ((p + qq) / 2)[:ORDER + 1]


# --- the integer conversion, step for step --------------------------------

def _i32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


class Overflow(Exception):
    pass


def _chk(v):
    if not -(1 << 31) <= v < (1 << 31):
        raise Overflow(v)
    return v


def _mul_minus_two_cos(x, c):
    hi = x >> 16
    lo = x & 0xFFFE
    part1 = _chk(-_chk(hi * c) * 4)
    part2 = _chk((_chk(lo * c) >> 14) & ~3)
    return _chk(part1 - part2)


def _expand_half(c1, c2, c3, c4):
    k = 1 << 24
    m = _mul_minus_two_cos
    r1 = -(c1 * 1024)
    r2 = _chk(2 * k + m(r1, c2))
    r1 = _chk(r1 - c2 * 1024)
    r3 = _chk(2 * r1 + m(r2, c3))
    r2 = _chk(r2 + k + m(r1, c3))
    r1 = _chk(r1 - c3 * 1024)
    r4 = _chk(2 * r2 + m(r3, c4))
    r3 = _chk(r3 + r1 + m(r2, c4))
    r2 = _chk(r2 + k + m(r1, c4))
    r1 = _chk(r1 - c4 * 1024)
    return [k, r1, r2, r3, r4]


def lsp_to_lpc(q):
    """Q12 coefficients [4096, a1 .. a8] as the synthesizer computes them.
    Raises Overflow when a 32-bit intermediate would wrap."""
    p = _expand_half(q[0], q[2], q[4], q[6])
    qq = _expand_half(q[1], q[3], q[5], q[7])
    for k in range(4, 0, -1):
        p[k] = _chk(p[k] + p[k - 1])
        qq[k] = _chk(qq[k] - qq[k - 1])
    coef = [0] * 9
    coef[0] = 4096

    def h(v):
        return (_chk(v) >> 13) + ((v >> 12) & 1)
    for k in range(1, 5):
        coef[k] = h(p[k] + qq[k])
        coef[9 - k] = h(p[k] - qq[k])
    for c in coef:
        if not -32768 <= c <= 32767:
            raise Overflow(c)
    return coef


def interpolate_q15(e, f, w):
    """The voiced path's spectrum between two sets, seven-bit weight w."""
    return [ek + (((fk - ek) * w) >> 7) for ek, fk in zip(e, f)]


def check_set(q, name=""):
    """Assert a set's cosines are falling, inside the Q15 range, convert
    without overflow and give a stable filter."""
    assert len(q) == 8, name
    assert all(-32768 < v < 32767 for v in q), name
    assert all(q[i] > q[i + 1] for i in range(7)), "%s not falling" % name
    coef = lsp_to_lpc(q)
    roots = np.roots(np.array(coef, dtype=float) / 4096.0)
    assert np.max(np.abs(roots)) < 0.999, "%s unstable" % name
    return coef


class Filter:
    """The synthesis filter: 1/A(z) in Q12 with rounding and saturation."""

    def __init__(self):
        self.coef = [0] * 9
        self.hist = [0] * 8
        self.idx = 0
        self.enabled = 0

    def configure(self, flags, lsp):
        self.enabled = flags & 1
        if flags & 2:
            self.coef = lsp_to_lpc(lsp)

    def run(self, x):
        if not self.enabled:
            return 0
        i = self.idx
        acc = self.coef[0] * x
        for k in range(1, 9):
            acc -= self.coef[k] * self.hist[(i + k) & 7]
        if acc >= 134217727:
            y = 32767
        elif acc <= -134217727:
            y = -32768
        else:
            y = min((acc + 2048) >> 12, 32767)
        self.hist[i] = y
        self.idx = 7 if i == 0 else i - 1
        return y

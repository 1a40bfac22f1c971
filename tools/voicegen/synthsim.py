"""A model of the synthesizer's renderer, close enough to the integer
arithmetic to size levels and to check a voice for clipping.

It plays unit sequences the way the library does: per unit the tracks are
rebuilt from the breakpoints (opening with the previous unit's last values,
closing with the next unit's first ones), evaluated once per 40-sample
frame, and the pulse, noise and burst sources drive the two filters.
"""

import lsp


class PulseSource:
    def __init__(self, table):
        self.table = table
        self.period = 256
        self.phase = 0
        self.slot = 0
        self.pos = [600] * 4

    def set_period(self, period):
        self.period = period & 0xFFFF

    def next(self):
        total = 0
        for k in range(4):
            if self.pos[k] < 600:
                s = self.table[self.pos[k]]
                total += int((s * 128) / 32)
                self.pos[k] += 8
        self.phase = (self.phase + 8) & 0xFFFF
        if self.period > self.phase:
            return total
        self.phase -= self.period
        self.pos[self.slot] = self.phase
        self.slot = (self.slot + 1) & 3
        return total


class NoiseSource:
    def __init__(self, table):
        self.table = table
        self.pos = 0

    def next(self):
        if self.pos >= len(self.table):
            self.pos = 0
        v = self.table[self.pos]
        self.pos += 1
        return v


def _trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


class Voice:
    """Unit table, breakpoints, selectors, sets and excitation tables in
    plain Python lists, plus the three tracks that run from unit to unit."""

    def __init__(self, units, breakpoints, selectors, sets, pulse, noise,
                 bursts):
        self.units = units            # dicts: duration, vc, uc, burst, bo, so
        self.bp = breakpoints         # [time, b2, b3]
        self.sel = selectors
        self.sets = sets              # dicts: lsp, pulse_level, noise_level
        self.pulse = pulse
        self.noise = noise
        self.bursts = bursts
        self.vgain = [(0, 0, 0)]
        self.vspec = [(0, 255)]
        self.utrack = [(0, 255, 0)]
        self.last_v = 255
        self.last_u = 255

    # -- track building -------------------------------------------------
    def begin_unit(self, cur, nxt):
        u = self.units[cur]
        n = self.units[nxt]
        dur = u["duration"]
        vc, uc, bo, so = u["vc"], u["uc"], u["bo"], u["so"]
        nvc, nuc, nbo, nso = n["vc"], n["uc"], n["bo"], n["so"]
        g0 = self.vgain[-1][1:]
        s0 = self.vspec[-1][1]
        u0 = self.utrack[-1][1:]
        if vc > 0 and self.bp[bo][0] == 0:
            vgain, vspec = [], []
        else:
            vgain, vspec = [(0,) + g0], [(0, s0)]
        for r in range(vc):
            t, b2, b3 = self.bp[bo + r]
            c = self.sel[so + r]
            vgain.append((t, b2, b3))
            if c == 252:
                if vspec:
                    vspec.append((t, vspec[-1][1]))
                else:
                    vspec = [(0, s0)]
            elif c == 254:
                pass
            elif c == 253:
                vspec.append((t, self.sel[nso]))
            else:
                vspec.append((t, c))
        if uc > 0 and self.bp[bo + vc][0] == 0:
            ut = []
        else:
            ut = [(0,) + u0]
        for r in range(vc, vc + uc):
            t, b2, _ = self.bp[bo + r]
            c = self.sel[so + r]
            if c == 252:
                s = ut[-1][1] if ut else u0[0]
            elif c == 253:
                s = self.sel[nso + nvc]
            else:
                s = c
            ut.append((t, s, b2))
        if vgain[-1][0] != dur:
            vgain.append((dur, self.bp[nbo][1], self.bp[nbo][2]))
        if vspec[-1][0] != dur:
            vspec.append((dur, self.sel[nso]))
        if ut[-1][0] != dur:
            if nuc == 0:
                ut.append((dur, 255, 0))
            else:
                c = self.sel[nso + nvc]
                w = self.bp[nbo + nvc][1]
                s = ut[-1][1] if c == 252 else (255 if c == 253 else c)
                ut.append((dur, s, w))
        assert len(vgain) <= 17 and len(vspec) <= 17 and len(ut) <= 9
        self.vgain, self.vspec, self.utrack = vgain, vspec, ut
        self.cur = u

    @staticmethod
    def _w7(t, p, q):
        return ((t - p) * 128) // (q - p)

    def interp_voiced(self, t, lspbuf):
        g = self.vgain
        if len(g) < 2:
            return 0, None
        i = next((i for i in range(1, len(g)) if t <= g[i][0]), None)
        if i is None:
            return 0, None
        p, q = g[i - 1], g[i]
        if p[1] == p[2] == q[1] == q[2] == 0:
            return 0, (0, 0)
        if t == p[0]:
            pw, nw = p[1], p[2]
        elif t == q[0] or q[0] == p[0]:
            pw, nw = q[1], q[2]
        elif p[1:] == q[1:]:
            pw, nw = q[1], q[2]
        else:
            w = self._w7(t, p[0], q[0])
            pw = (p[1] * (128 - w) + q[1] * w) >> 7
            nw = (p[2] * (128 - w) + q[2] * w) >> 7
        s = self.vspec
        if len(s) < 2:
            return 0, None
        j = next((j for j in range(1, len(s)) if t <= s[j][0]), None)
        if j is None:
            return 0, None
        e, f = s[j - 1][1], s[j][1]
        if f == 255:
            return 0, (0, 0)
        if e == 255 and t != s[j][0]:
            return 0, (0, 0)
        use = None
        if e == f or t == s[j][0]:
            use = f
        elif t == s[j - 1][0]:
            use = e
        if use is None:
            w = self._w7(t, s[j - 1][0], s[j][0])
            E, F = self.sets[e], self.sets[f]
            lspbuf[:] = lsp.interpolate_q15(E["lsp"], F["lsp"], w)
            self.last_v = 255
            res = 3
            g8 = (E["pulse_level"] * (128 - w) + F["pulse_level"] * w) >> 7
            g9 = (E["noise_level"] * (128 - w) + F["noise_level"] * w) >> 7
        else:
            S = self.sets[use]
            if self.last_v == use:
                res = 1
            else:
                lspbuf[:] = S["lsp"]
                self.last_v = use
                res = 3
            g8, g9 = S["pulse_level"], S["noise_level"]
        return res, (_trunc_div(g8 * pw, 4096), _trunc_div(g9 * nw, 4096))

    def interp_unvoiced(self, t, lspbuf):
        u = self.utrack
        if len(u) < 2:
            return 0, None
        i = next((i for i in range(1, len(u)) if t <= u[i][0]), None)
        if i is None:
            return 0, None
        p, q = u[i - 1], u[i]
        if p[1] == 255 or q[1] == 255 or (p[2] == 0 and q[2] == 0):
            return 0, 0
        if t == p[0]:
            w, s = p[2], p[1]
        elif t == q[0] or q[0] == p[0] or p[2] == q[2]:
            w, s = q[2], q[1]
        else:
            k = self._w7(t, p[0], q[0])
            w, s = (p[2] * (128 - k) + q[2] * k) >> 7, q[1]
        gain = _trunc_div(self.sets[s]["noise_level"] * w, 4096)
        if self.last_u == s:
            return 1, gain
        lspbuf[:] = self.sets[s]["lsp"]
        self.last_u = s
        return 3, gain


def render_group(voice, entries, scale=256):
    """entries: list of (unit index, period, flags).  Returns samples and
    the largest magnitude before the final 16-bit limit."""
    voice.last_v = voice.last_u = 255
    ps = PulseSource(voice.pulse)
    ns = NoiseSource(voice.noise)
    fv, fu = lsp.Filter(), lsp.Filter()
    out = []
    peak = 0
    prev_period = entries[0][1] if entries else 0
    for idx, (unit, period, flags) in enumerate(entries):
        nxt = entries[idx + 1][0] if idx + 1 < len(entries) else 0
        voice.begin_unit(unit, nxt)
        u = voice.cur
        burst = None
        if u["burst"]:
            r = u["vc"] + u["uc"]
            bt, bg, _ = voice.bp[u["bo"] + r]
            burst = (voice.bursts[voice.sel[u["so"] + r]], bt, bg)
        d = scale
        if flags == 0x8000:
            d = (3 * d) // 2
        spf = (d * 40) >> 8
        total = (u["duration"] * d) >> 8
        bstart = (burst[1] * d) >> 8 if burst else None
        step = period - prev_period
        t = n = 0
        bidx = 80
        gp = gn = gu = 0
        buf = [0] * 8
        done = False
        while not done:
            ps.set_period(prev_period + _trunc_div(t * step, u["duration"]))
            flags_v, gains = voice.interp_voiced(t, buf)
            if gains is not None:
                gp, gn = gains
            fv.configure(flags_v, buf)
            flags_u, g = voice.interp_unvoiced(t, buf)
            if g is not None:
                gu = g
            fu.configure(flags_u, buf)
            for _ in range(spf):
                if n >= total:
                    done = True
                    break
                p = ps.next()
                z = ns.next()
                v = fv.run((p * gp + z * gn) >> 6)
                w = fu.run((z * gu) >> 6)
                y = v + w
                if burst and bstart == n:
                    bidx = 0
                if bidx < 80:
                    y += (burst[0][bidx] * burst[2]) >> 6
                    bidx += 1
                peak = max(peak, abs(y))
                out.append(max(-32768, min(32767, y)))
                n += 1
            if n >= total:
                done = True
            t += 40
        prev_period = period
    return out, peak

"""The per-unit changes fitted in closed loop (a recipe's units file, or
the state of fit units): the groups of units that share their rows, the
changes of a group, and the text form with the saved changes applied
(the builders' --fitted-units)."""

import copy
import json
import os
import sys

from voicelab.voice import units

# Search steps: samples for times, a share of the weight (at least
# WEIGHT_MIN) for weights, a factor for the duration scale.
TIME_STEP = 24
WEIGHT_SHARE = 0.15
WEIGHT_MIN = 6
WEIGHT_FLOOR = 2
SCALE_STEP = 0.08

# Durations the units keep to (the built-in voice's range).
DURATION_RANGE = (200, 820)
BURST_LEN = 80

# With gain moves (fit units --gain-moves) a group's weights also move all
# together by this factor (about 2 dB) up or down.
GAIN_STEP = 1.25


def groups_of(v):
    """Breakpoint offset -> unit indexes sharing the rows there, in table
    order; units without rows of their own share nothing."""
    out = {}
    for i, e in enumerate(v["entries"]):
        out.setdefault(e["breakpoint_offset"], []).append(i)
    return out


def _row_count(e):
    return e["voiced_rows"] + e["unvoiced_rows"] + (1 if e["burst"] else 0)


def unit_key(v, i):
    return "%s%d.%d" % ("S" if i < len(v["steady"]) else "T",
                        v["entries"][i]["key"][0], v["entries"][i]["key"][1])


class Group:
    """A block of shared rows and its members, with the base values the
    changes are relative to."""

    def __init__(self, v, bo, members):
        self.bo = bo
        self.members = members
        e0 = v["entries"][members[0]]
        self.n = _row_count(e0)
        self.rows = [list(r) for r in v["breakpoints"][bo:bo + self.n]]
        self.durations = [v["entries"][i]["duration"] for i in members]
        self.layout = [(v["entries"][i]["voiced_rows"],
                        v["entries"][i]["unvoiced_rows"],
                        v["entries"][i]["burst"]) for i in members]
        self.steady = [i < len(v["steady"]) for i in members]
        self.keys = [unit_key(v, i) for i in members]

    def fresh(self):
        return {"scale": 1.0, "dd": 0,
                "rows": [[0, 0, 0] for _ in range(self.n)],
                "sets": {}}

    def realise(self, ch):
        """(rows, durations) after the changes ch, or None when they break
        a rule of the format or of the templates."""
        rows = []
        for r, (t, b2, b3) in enumerate(self.rows):
            dt, d2, d3 = ch["rows"][r]
            nt = int(round(t * ch["scale"])) + dt if t else 0
            # A weight the template gives stays at least WEIGHT_FLOOR: 0
            # would switch a path off, and pulse 0 with noise 1 is the
            # marker of a row that only lets the filter ring down.
            rows.append([nt, max(WEIGHT_FLOOR, b2 + d2) if b2 else b2 + d2,
                         max(WEIGHT_FLOOR, b3 + d3) if b3 else b3 + d3])
        for t, b2, b3 in rows:
            if not (0 <= t <= 65535 and 0 <= b2 <= 255 and 0 <= b3 <= 255):
                return None
        durations = []
        for (vc, uc, burst), d, st in zip(self.layout, self.durations,
                                          self.steady):
            if st:
                nd = rows[vc - 1][0]
            else:
                nd = int(round(d * ch["scale"])) + ch["dd"]
            lo, hi = min(DURATION_RANGE[0], d), max(DURATION_RANGE[1], d)
            if not lo <= nd <= hi:
                return None
            for part in (rows[:vc], rows[vc:vc + uc]):
                times = [r[0] for r in part]
                if times != sorted(times) or any(t > nd for t in times):
                    return None
            if burst and rows[vc + uc][0] + BURST_LEN > nd:
                return None
            durations.append(nd)
        if len(set(durations)) > 1 and any(self.steady):
            return None
        return rows, durations

    def moves(self, v, factor=1.0, gain=False):
        """Candidate moves: (name, function changing a copy of the
        changes in place); with gain also the moves of all the group's
        weights together."""
        out = []
        s = SCALE_STEP * factor
        for sign in (1, -1):
            out.append(("scale%+d" % sign, lambda c, k=1 + sign * s:
                        c.__setitem__("scale", round(c["scale"] * k, 4))))
        if not any(self.steady):
            for sign in (1, -1):
                out.append(("dd%+d" % sign, lambda c, k=sign * 16:
                            c.__setitem__("dd", c["dd"] + k)))
        vc, uc, burst = self.layout[0]
        silent_first = 0 in self.members
        for r, (t, b2, b3) in enumerate(self.rows):
            ring = b2 == 0 and b3 == units.RING
            if t > 0:
                st = max(8, int(TIME_STEP * factor))
                for sign in (1, -1):
                    out.append(("t%d%+d" % (r, sign),
                                lambda c, r=r, k=sign * st:
                                c["rows"][r].__setitem__(0, c["rows"][r][0] + k)))
            if silent_first or ring:
                continue
            for col, w in ((1, b2), (2, b3)):
                if w == 0 or (col == 2 and r >= vc):
                    continue
                st = max(WEIGHT_MIN, int(WEIGHT_SHARE * w * factor))
                for sign in (1, -1):
                    out.append(("w%d.%d%+d" % (col, r, sign),
                                lambda c, r=r, col=col, k=sign * st:
                                c["rows"][r].__setitem__(col, c["rows"][r][col] + k)))
        if gain and not silent_first:
            # All of the group's weights by one factor: its level moves
            # and the balance of its rows stays.
            cols = [(r, col) for r, (t, b2, b3) in enumerate(self.rows)
                    if not (b2 == 0 and b3 == units.RING)
                    for col, w in ((1, b2), (2, b3))
                    if w and not (col == 2 and r >= vc)]
            if cols:
                for k in (GAIN_STEP, 1 / GAIN_STEP):
                    out.append(("gain%.2f" % k,
                                lambda c, k=k, cols=cols, g=self:
                                _scale_weights(c, g, cols, k)))
        for m in self.members:
            for r, alt in set_choices(v, m, self.layout[0]):
                out.append(("set%d.%d=%d" % (m, r, alt),
                            lambda c, key="%d.%d" % (m, r), alt=alt:
                            c["sets"].__setitem__(key, alt)))
        return out


def _scale_weights(c, g, cols, k):
    """Changes c so that the weights at cols come out k times as large."""
    for r, col in cols:
        w = g.rows[r][col] + c["rows"][r][col]
        c["rows"][r][col] = int(round(w * k)) - g.rows[r][col]


def set_choices(v, i, layout):
    """(row, set) alternatives for the rows of unit i: its rows' sets
    swapped for the other sets of the same family (the consonant loci, or
    for the large voice the plain set and its context sets)."""
    fam = v.get("set_families")
    if not fam:
        return []
    e = v["entries"][i]
    vc, uc, _ = layout
    sels = v["selectors"][e["selector_offset"]:
                          e["selector_offset"] + vc + uc]
    out = []
    for r, s in enumerate(sels):
        for alt in fam.get(s, ()):
            if alt != s:
                out.append((r, alt))
    return out


def apply_changes(v, groups, state):
    """A copy of the text form v's tables with the changes of state (group
    offset -> changes) applied; None when one breaks a rule."""
    out = dict(v)
    out["entries"] = [dict(e) for e in v["entries"]]
    out["breakpoints"] = [list(r) for r in v["breakpoints"]]
    out["selectors"] = list(v["selectors"])
    for bo, ch in state.items():
        g = groups[bo]
        res = g.realise(ch)
        if res is None:
            return None
        rows, durations = res
        out["breakpoints"][bo:bo + g.n] = rows
        for m, d in zip(g.members, durations):
            out["entries"][m]["duration"] = d
        for k, s in ch["sets"].items():
            m, r = map(int, k.split("."))
            out["selectors"][v["entries"][m]["selector_offset"] + r] = s
    return out


def _set_index(v, name):
    for i, s in enumerate(v["sets"]):
        if s.get("name") == name:
            return i
    return None


def load_state(path, v, groups, quiet=False):
    """Group offset -> changes from the file at path, matched to the
    groups of v by their units' keys, and the file's other fields; groups
    whose row layout changed are dropped with a message.  ({}, {}) when
    path is None or names no file."""
    if path is None or not os.path.exists(path):
        return {}, {}
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    by_key = {}
    for bo, g in groups.items():
        for k in g.keys:
            by_key[k] = bo
    state, said = {}, []
    for rec in data["groups"]:
        bos = {by_key.get(k) for k in rec["units"]} - {None}
        if len(bos) != 1:
            said.append("dropped %s: its units no longer share one block"
                        % ",".join(rec["units"]))
            continue
        bo = bos.pop()
        g = groups[bo]
        if bo in state:
            said.append("dropped %s: its block is fitted by another record"
                        % ",".join(rec["units"]))
            continue
        if len(rec["rows"]) != g.n or \
                [list(x) for x in g.layout][:1] != rec["layout"][:1]:
            said.append("dropped %s: the template's rows changed their layout"
                        % ",".join(rec["units"]))
            continue
        if rec["template_rows"] != g.rows:
            said.append("%s: the template's row values changed; the changes "
                        "apply to the new ones" % ",".join(rec["units"]))
        ch = g.fresh()
        ch.update({"scale": rec["scale"], "dd": rec["duration"],
                   "rows": [list(r) for r in rec["rows"]]})
        member = {unit_key(v, m): m for m in g.members}
        for k, rs in rec["sets"].items():
            if k not in member:
                continue
            for r, name in rs.items():
                s = _set_index(v, name) if not name.isdigit() else int(name)
                if s is None:
                    said.append("%s row %s: no set %s any more" % (k, r, name))
                    continue
                ch["sets"]["%d.%s" % (member[k], r)] = s
        if g.realise(ch) is None:
            said.append("dropped %s: its changes break a rule on the new "
                        "template" % ",".join(rec["units"]))
            continue
        state[bo] = ch
    if not quiet:
        for s in said:
            print("fitted units:", s, file=sys.stderr)
    return state, {k: data[k] for k in data if k not in ("groups", "about")}


def apply_fitted(v, path):
    """The text form v with the fitted per-unit changes of the file at
    path applied (a recipe's units file)."""
    assert os.path.exists(path), "no fitted units " + path
    groups = {bo: Group(v, bo, ms) for bo, ms in groups_of(v).items()}
    state, _ = load_state(path, v, groups)
    out = apply_changes(v, groups, state)
    assert out is not None
    _sync_units(out)
    return out


def _sync_units(v):
    """Brings the Unit objects of the text form in line with its tables
    (the generator's checks compare them)."""
    steady = [copy.copy(u) for u in v["steady"]]
    trans = [copy.copy(u) for u in v["trans"]]
    for u, e in zip(steady + trans, v["entries"]):
        bo, so = e["breakpoint_offset"], e["selector_offset"]
        vc, uc = e["voiced_rows"], e["unvoiced_rows"]
        rows = v["breakpoints"][bo:bo + _row_count(e)]
        sels = v["selectors"][so:so + _row_count(e)]
        old = u.selectors()
        u.duration = e["duration"]
        u.voiced = [(rows[r][0], rows[r][1], rows[r][2],
                     u.voiced[r][3] if sels[r] == old[r] else sels[r])
                    for r in range(vc)]
        u.unvoiced = [(rows[vc + r][0], rows[vc + r][1],
                       u.unvoiced[r][2] if sels[vc + r] == old[vc + r]
                       else sels[vc + r]) for r in range(uc)]
        if u.burst:
            u.burst = (rows[vc + uc][0], rows[vc + uc][1], u.burst[2])
    v["steady"], v["trans"] = steady, trans

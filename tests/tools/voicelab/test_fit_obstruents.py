"""The large voice's obstruent values applied to a small text form: rows
shared by units of two families are split, a shift that breaks a unit's
rules leaves that unit alone, and the special weights stay."""

import os
import sys

LAB = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                   "..", "..", "..", "tools", "voicelab")
sys.path.insert(0, LAB)
sys.path.insert(1, os.path.join(LAB, "..", "voicegen"))

import fit_obstruents  # noqa: E402
import large_voice     # noqa: E402
import units           # noqa: E402


def text_form(units_list):
    """The text form of units laid out as the large voice's, each with the
    selectors of its template."""
    entries, breakpoints, selectors = large_voice.layout(
        units_list, lambda u: u.selectors())
    return {"steady": [u for u in units_list if u.steady],
            "trans": [u for u in units_list if not u.steady],
            "entries": entries, "breakpoints": breakpoints,
            "selectors": selectors}


def stop(cc, duration=600):
    u = units.Unit((cc, 1), duration,
                   [(200, 0, 0, "alv"), (216, 130, 0, units.NOBP),
                    (duration, units.FULL, 0, "a")],
                   [(0, 150, "ta"), (200, 80, "ta"), (264, 0, "ta")],
                   burst=(0, 64, "t"), kind="voiceless stop")
    u.steady = True
    return u


def closure(cc):
    u = units.Unit((1, cc), 300, [(0, units.FULL, 0, "a"),
                                  (72, 0, units.RING, units.KEEP),
                                  (300, 0, 0, units.NOBP)], kind="closure")
    u.steady = False
    return u


def rows_of(v, i):
    e = v["entries"][i]
    n = e["voiced_rows"] + e["unvoiced_rows"] + (1 if e["burst"] else 0)
    bo = e["breakpoint_offset"]
    return [list(r) for r in v["breakpoints"][bo:bo + n]], e["duration"]


def test_a_block_shared_by_two_places_splits_and_only_one_place_moves():
    # k (25) and t (35) have identical rows and share one block.
    v = text_form([stop(25), stop(35), closure(25)])
    assert v["entries"][0]["breakpoint_offset"] == \
        v["entries"][1]["breakpoint_offset"]
    assert fit_obstruents.apply(v, {})["breakpoints"] == v["breakpoints"]
    out = fit_obstruents.apply(v, {"vot_k": 40, "burst_k": 0.5,
                                   "closure_k": 48})
    k, dk = rows_of(out, 0)
    t, dt = rows_of(out, 1)
    assert (t, dt) == rows_of(v, 1)
    # Voicing, vowel and the aspiration's end move; the aspiration's start
    # and the burst stay at the release; the burst gain halves.
    assert dk == 640
    assert [r[0] for r in k] == [240, 256, 640, 0, 240, 304, 0]
    assert k[-1][1] == 32
    c, dc = rows_of(out, 2)
    assert dc == 348 and c[-1][0] == 348 and c[1] == [72, 0, units.RING]
    assert out["trans"][0].duration == 348


def test_values_that_break_a_rule_or_meet_special_weights_leave_them():
    v = text_form([stop(25, duration=1180), closure(25)])
    out = fit_obstruents.apply(v, {"vot_k": 40, "asp_k": 3.0, "leak": 1})
    k, dk = rows_of(out, 0)
    # 1220 samples is past the longest unit: the times stay, the weights
    # scale, and none passes 255; the ring-down weight of the closure is
    # kept when the closure's noise is below the floor.
    assert dk == 1180 and [r[0] for r in k[:3]] == [200, 216, 1180]
    assert [r[1] for r in k[3:6]] == [255, 240, 0]
    assert rows_of(out, 1) == rows_of(v, 1)

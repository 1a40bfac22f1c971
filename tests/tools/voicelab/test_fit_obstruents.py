"""The large voice's obstruent values applied to a small text form: rows
shared by units of two families are split, a shift that breaks a unit's
rules leaves that unit alone, and the special weights stay."""

from voicelab.build import large as large_voice
from voicelab.fit import obstruents as fit_obstruents
from voicelab.voice import units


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


def voiced_stop(cc):
    return units.Unit((cc, 1), 500,
                      [(0, 150, 0, "vb"), (16, 120, 0, "alv"),
                       (500, units.FULL, 0, "a")],
                      burst=(0, 38, "b"), kind="voiced stop")


def shared_form(steady_blocks, trans_blocks):
    """A text form laid out as the built-in voice's: the units of each
    inner list share one block of rows (each keeps its own selectors)."""
    entries, breakpoints, selectors = [], [], []
    for block in steady_blocks + trans_blocks:
        bo = len(breakpoints)
        breakpoints.extend(block[0].rows())
        for u in block:
            assert u.rows() == block[0].rows()
            entries.append({"key": list(u.key), "duration": u.duration,
                            "voiced_rows": len(u.voiced),
                            "unvoiced_rows": len(u.unvoiced),
                            "burst": u.burst is not None,
                            "breakpoint_offset": bo,
                            "selector_offset": len(selectors)})
            selectors.extend(u.selectors())
    return {"steady": [u for b in steady_blocks for u in b],
            "trans": [u for b in trans_blocks for u in b],
            "entries": entries, "breakpoints": breakpoints,
            "selectors": selectors}


def test_built_in_layout_moves_a_shared_block_only_within_one_family():
    # k and t share one block (two families); b and d share one (one
    # family: the built-in voice ties d to b); the closure before k has
    # its own.
    v = shared_form([[stop(25), stop(35)],
                     [voiced_stop(14), voiced_stop(17)]], [[closure(25)]])
    assert fit_obstruents.apply_default(v, {})["breakpoints"] == \
        v["breakpoints"]
    out = fit_obstruents.apply_default(
        v, {"vot_k": 40, "burst_k": 0.5, "closure_k": 48, "vbar_b": 0.8})
    # The table keeps its size and every unit its offset.
    assert len(out["breakpoints"]) == len(v["breakpoints"])
    assert [e["breakpoint_offset"] for e in out["entries"]] == \
        [e["breakpoint_offset"] for e in v["entries"]]
    # The k/t block stays: moving it would move t with k's values.
    assert rows_of(out, 0) == rows_of(v, 0) and rows_of(out, 1) == rows_of(v, 1)
    # The b/d block moves for both: the voice bar's weight 150 -> 120.
    b, d = rows_of(out, 2), rows_of(out, 3)
    assert b == d and b[0][0][1] == 120
    assert out["steady"][2].voiced[0][1] == 120 == out["steady"][3].voiced[0][1]
    c, dc = rows_of(out, 4)
    assert dc == 348 and c[-1][0] == 348 and out["trans"][0].duration == 348


def test_built_in_layout_keeps_its_duration_limits():
    # A devoiced stop of 800 samples may not grow past 820; a lengthening
    # that fits moves only the whispered vowel's end.
    u = units.Unit((25, 12), 800, [(0, 0, 150, "velf"), (200, 0, 110, units.NOBP),
                                   (800, 0, 90, "wi")],
                   burst=(0, 180, "t"), kind="devoiced stop")
    v = shared_form([[u]], [])
    assert rows_of(fit_obstruents.apply_default(v, {"dlen_stop": 24}), 0) \
        == rows_of(v, 0)
    out = fit_obstruents.apply_default(v, {"dlen_stop": -40,
                                           "dnoise_stop": 0.5})
    rows, d = rows_of(out, 0)
    assert d == 760 and [r[0] for r in rows[:3]] == [0, 200, 760]
    assert [r[2] for r in rows[:3]] == [75, 55, 45]

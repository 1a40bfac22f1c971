"""The prosody block of the built-in voice: pitch range, declination,
question rise, start levels and the 120 contour records.

Contour values are Tokyo-style accent shapes, about 0 to 100: an
unaccented phrase starts low on its first mora and rises on the second; an
accented phrase rises to its nucleus (100) and falls after it, the fall
showing fully one mora after the nucleus.  A non-final record also gives
the value for the first mora of the next phrase (position m), which
depends on how that phrase is accented (ending class e); a final record
ends the breath group and falls towards its end.
"""

GAIN = 107
SCALED_BASE = 28
BASE = 217
DECLINATION = 768
QUESTION_RISE = 100
BYTE_8 = 2
# Start level by the previous group's ending type t = 2 .. 9.
START_LEVELS = [0, 560, 682, 1024, 857, 909, 1024, 1024]

# Non-final shapes: (m, k) -> values for positions 0 .. m-1, and the value
# for the next phrase's first mora by ending class e = 0, 1, 2.
NON_FINAL = {
    (2, 0): ([40, 81], (70, 86, 60)),
    (3, 0): ([40, 80, 84], (66, 86, 56)),
    (4, 0): ([40, 78, 85, 82], (62, 85, 52)),
    (5, 0): ([40, 77, 84, 85, 78], (58, 84, 50)),
    (6, 0): ([40, 76, 84, 86, 82, 74], (54, 82, 46)),
    (2, 1): ([100, 75], (28, 70, 30)),
    (3, 1): ([100, 84, 45], (24, 66, 26)),
    (4, 1): ([100, 86, 50, 34], (22, 62, 24)),
    (5, 1): ([100, 87, 51, 36, 25], (20, 60, 22)),
    (6, 1): ([100, 88, 51, 38, 26, 20], (18, 58, 20)),
    (3, 2): ([40, 100, 80], (24, 60, 28)),
    (4, 2): ([40, 100, 88, 48], (14, 50, 18)),
    (5, 2): ([40, 100, 89, 54, 18], (6, 44, 10)),
    (6, 2): ([40, 100, 90, 57, 22, 3], (1, 40, 6)),
    (4, 3): ([40, 84, 100, 80], (26, 56, 30)),
    (5, 3): ([40, 84, 100, 88, 46], (14, 46, 18)),
    (6, 3): ([40, 82, 100, 90, 54, 20], (6, 40, 10)),
    (5, 4): ([40, 80, 92, 100, 80], (24, 52, 28)),
    (6, 4): ([40, 80, 90, 100, 88, 48], (14, 44, 16)),
    (6, 5): ([40, 78, 88, 94, 100, 80], (24, 50, 26)),
}

# Final shapes: the same for the three ending classes.
FINAL = {
    (2, 0): [40, 70],
    (3, 0): [40, 72, 62],
    (4, 0): [40, 74, 72, 58],
    (5, 0): [40, 75, 78, 70, 54],
    (6, 0): [40, 76, 80, 76, 66, 50],
    (2, 1): [100, 40],
    (3, 1): [100, 62, 26],
    (4, 1): [100, 70, 36, 18],
    (5, 1): [100, 76, 42, 26, 14],
    (6, 1): [100, 80, 46, 30, 18, 10],
    (3, 2): [40, 100, 44],
    (4, 2): [40, 100, 64, 20],
    (5, 2): [40, 100, 76, 36, 10],
    (6, 2): [40, 100, 80, 44, 16, 4],
    (4, 3): [40, 82, 100, 50],
    (5, 3): [40, 82, 100, 68, 20],
    (6, 3): [40, 82, 100, 76, 34, 8],
    (5, 4): [40, 66, 82, 86, 16],
    (6, 4): [40, 66, 82, 86, 62, 10],
    (6, 5): [40, 65, 81, 84, 68, 6],
}

# Stretch point of the six-mora records, by accent position.
STRETCH = {0: 5, 1: 4, 2: 5, 3: 2, 4: 4, 5: 4}


def pattern_rows():
    """(m, k, e) of the 60 accent pattern rows, in row order."""
    rows = []
    for e in range(3):
        for k in range(6):
            for m in range(max(2, k + 1), 7):
                rows.append((m, k, e))
    assert len(rows) == 60
    return rows


def contour_records(non_final=NON_FINAL, final_shapes=FINAL):
    """The 120 records from shape tables in the form of NON_FINAL and
    FINAL (the voice lab passes tables fitted to reference speech)."""
    records = []
    for final in (0, 1):
        for m, k, e in pattern_rows():
            v = [0] * 9
            if final:
                vals = final_shapes[(m, k)]
                v[:m] = vals
                # A stretched final phrase of seven or more morae glides
                # from position s towards v[s + 1]; for s = 5 that is v[6],
                # a value just past the phrase's end.
                if m == 6 and STRETCH[k] == 5:
                    v[6] = max(0, vals[5] - (vals[4] - vals[5]) // 2)
            else:
                vals, nxt = non_final[(m, k)]
                v[:m] = vals
                v[m] = nxt[e]
            s = STRETCH[k] if m == 6 else 0
            records.append([s] + v)
    # Record 119 (final, m 6, k 5) ends where the start levels begin: its
    # last three values are the bytes of the words 0 and 560 (0x00 0x00
    # 0x30).  Positions 6 to 8 of this record are never read; the final
    # records of the three classes are kept byte-identical.
    overlap = [0, 0, START_LEVELS[1] & 0xFF]
    for r in (79, 99, 119):
        records[r][7:10] = overlap
    return records


def check(records):
    rows = pattern_rows()
    assert len(records) == 120
    for r in records:
        assert len(r) == 10 and 0 <= r[0] <= 255
        assert all(-128 <= v <= 127 for v in r[1:])
    # Records whose values are fixed for the built-in voice.
    fixed = {0: (0, [40, 81, 70]), 5: (0, [100, 75, 28]),
             20: (0, [40, 81, 86]), 40: (0, [40, 81, 60]),
             4: (5, [40, 76, 84, 86, 82, 74, 54]),
             9: (4, [100, 88, 51, 38, 26, 20, 18]),
             13: (5, [40, 100, 90, 57, 22, 3, 1]),
             60: (0, [40, 70]), 65: (0, [100, 40]),
             79: (4, [40, 65, 81, 84, 68, 6]), 80: (0, [40, 70])}
    for r, (s, vals) in fixed.items():
        assert records[r][0] == s, r
        assert records[r][1:1 + len(vals)] == vals, r
    for i, (m, k, e) in enumerate(rows):
        want = STRETCH[k] if m == 6 else 0
        assert records[i][0] == want and records[60 + i][0] == want
        assert want in ((5, 4, 2) if m == 6 else (0,))
    # Final records: the same for the three ending classes.
    for i in range(20):
        assert records[60 + i] == records[80 + i] == records[100 + i]
    # Record 119's last three bytes are the start levels' first bytes.
    tail = bytes([records[119][7] & 0xFF, records[119][8] & 0xFF,
                  records[119][9] & 0xFF])
    lv = b"".join(x.to_bytes(2, "little", signed=True) for x in START_LEVELS)
    assert tail == lv[:3]


def prosody_json(non_final=NON_FINAL, final_shapes=FINAL):
    records = contour_records(non_final, final_shapes)
    check(records)
    return {
        "gain": GAIN,
        "scaled_base": SCALED_BASE,
        "base": BASE,
        "declination": DECLINATION,
        "question_rise": QUESTION_RISE,
        "byte_8": BYTE_8,
        "contour": records,
        "start_levels": START_LEVELS,
        "trailing_hex": "",
    }

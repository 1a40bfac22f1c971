"""Which units the library plays for a phonetic string of the lab, with the
tables of a voice's text form: the library's lookup rules over the
generator's symbol reader."""

from voicelab.corpus import symbols

# Pause (samples) the library appends after a breath group, by its closing
# mark, and after the last group.
PAUSES = {6: 666, 7: 2000, 8: 4000, 9: 0}
FINAL_PAUSE = 256
# A breath group's last units (the last mora's transition and steady unit
# and the closing unit) are played this much longer.
FINAL_UNITS, FINAL_STRETCH = 3, 1.5

# The devoiced form of each plain mora that has one.
DEVOICED = {plain: c - 19 for c, plain in symbols._VOICED_FORM.items()}


def read_phonetic(phonetic):
    """Symbol codes of a phonetic string of the lab: katakana as written,
    "_" before a mora the reference devoiced."""
    pieces = phonetic.split("_")
    codes = symbols.read_kana(pieces[0]) if pieces[0] else []
    for piece in pieces[1:]:
        c = symbols.read_kana(piece)
        if c:
            c[0] = DEVOICED.get(c[0], c[0])
        codes += c
    return symbols.rewrite(codes)


def unit_sequence(phonetic, v):
    """Per breath group, the indexes of the units the library plays for
    the phonetic string with the tables of v (its lookup rules)."""
    entries = v["entries"]
    ns = len(v["steady"])
    steady, trans = {}, {}
    for i, e in enumerate(entries[:ns]):
        steady.setdefault(tuple(e["key"]), i)
    for i, e in enumerate(entries[ns:]):
        trans.setdefault(tuple(e["key"]), ns + i)
    out = []
    for morae, ending in symbols.breath_groups(read_phonetic(phonetic)):
        if not morae:
            continue
        seq, prev = [], 8
        for c in morae:
            a, b = symbols.transition_key(prev, c)
            a = 6 if a in (7, 8, 9) else a
            seq.append(trans.get((a, symbols.PALATAL_FOLD.get(b, b)), ns))
            a, b = symbols.steady_key(prev, c)
            if a == 0 and b in (7, 8, 9):
                b = 6
            seq.append(steady.get((a, b), 0))
            prev = c
        a, b = symbols.transition_key(prev, ending)
        a = 6 if a in (7, 8, 9) else a
        seq.append(trans.get((a, b), ns))
        out.append(seq)
    return out


def unit_lookups(phonetic, v):
    """The set of unit indexes an item plays (unit 0 closes every group)."""
    out = {0}
    for seq in unit_sequence(phonetic, v):
        out.update(seq)
    return out


def timeline(phonetic, v):
    """When the library plays each unit of a phonetic string with the
    tables of v, as its timing rules give it at normal speed: per breath
    group, [(unit index, start, length)] in samples, the groups one after
    the other with their pauses between; and the total length."""
    dur = [e["duration"] for e in v["entries"]]
    groups = [end for morae, end in symbols.breath_groups(
        read_phonetic(phonetic)) if morae]
    out, t = [], 0.0
    seqs = unit_sequence(phonetic, v)
    for k, seq in enumerate(seqs):
        group = []
        for j, u in enumerate(seq):
            d = dur[u] * (FINAL_STRETCH if j >= len(seq) - FINAL_UNITS else 1)
            group.append((u, t, d))
            t += d
        out.append(group)
        t += PAUSES.get(groups[k], 0) if k + 1 < len(seqs) else FINAL_PAUSE
    return out, t

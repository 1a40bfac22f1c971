"""Which units the library plays for a phonetic string of the lab, with the
tables of a voice's text form: the library's lookup rules over the
generator's symbol reader."""

from voicelab.corpus import symbols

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

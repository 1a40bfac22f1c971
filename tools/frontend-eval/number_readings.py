"""Number tags as what the engine reads them as.

The engine expands <NUM VAL=...> and <NUMK VAL=... COUNTER=... MODE=...>
itself, and its reading cannot be read back from its output.  So the
evaluation keeps a table, number-readings.tsv: one row per tag, the tag and
the engine's reading of it in the notation (accent marks, phrase marks and
pauses as the engine writes them into its symbol string).  Every row is
checked against the engine itself: the tag and its reading, each spoken
alone, must give the same WAV image, byte for byte (check_rows).

A tag with no row is replaced by one mora that matches nothing ("〓") and
listed, so that it costs about its reading's morae and is seen.
"""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "number-readings.tsv")
UNKNOWN = "〓"

_TAG = re.compile(r"<[^>]*>")
_SEPARATORS = re.compile(r"[ ,=\t\n]+")


def key(tag):
    """A tag in one spelling: name, then VAL, COUNTER and MODE as given
    (first occurrence), quotes removed: "<NUMK VAL=3 COUNTER=ホン>"."""
    tokens = [t for t in _SEPARATORS.split(tag.strip("<>")) if t]
    if not tokens:
        return tag
    name, pairs = tokens[0], {}
    for a, v in zip(tokens[1::2], tokens[2::2]):
        pairs.setdefault(a.upper(), v.strip('"'))
    parts = [name] + ["%s=%s" % (a, pairs[a])
                      for a in ("VAL", "COUNTER", "MODE") if a in pairs]
    return "<" + " ".join(parts) + ">"


def load(path=TABLE):
    """The table as {key: (reading, line number)}."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for n, row in enumerate(f, 1):
            row = row.rstrip("\n")
            if not row.strip() or row.startswith("#"):
                continue
            tag, reading = row.split("\t")[:2]
            table[key(tag)] = (reading, n)
    return table


def expand(line, table):
    """The line with every tag replaced by its reading, and the tags that
    have no row."""
    missing = []

    def reading(m):
        k = key(m.group(0))
        if k in table:
            return table[k][0]
        missing.append(k)
        return UNKNOWN
    return _TAG.sub(reading, line), missing


def check_rows(table, engine):
    """The rows whose reading the engine does not read as it reads the
    tag: a list of (line number, tag, reading, why)."""
    bad = []
    for k, (reading, n) in sorted(table.items(), key=lambda x: x[1][1]):
        tag_status, tag_wav = engine.synthesize(k)
        kana_status, kana_wav = engine.synthesize(reading)
        if tag_status != 0 or kana_status != 0:
            bad.append((n, k, reading, "status %s for the tag, %s for the "
                        "reading" % (tag_status, kana_status)))
        elif tag_wav != kana_wav:
            bad.append((n, k, reading, "read differently"))
    return bad

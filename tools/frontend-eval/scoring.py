"""Scores notation lines against the reference's.

Both lines are read with notation.read.  Their morae are aligned by edit
distance (substitutions, insertions and deletions cost 1); the alignment
maps every place between two morae of the line scored to the places of the
reference it meets, and through it phrase boundaries, pauses and accent
nuclei are compared:

- mora error rate: the edit distance over the reference's morae;
- accent-phrase boundary F1: the places where a phrase begins (pauses
  included, the line's start excluded);
- accent accuracy: over the reference phrases that the line scored has
  too (both ends met), the share whose nucleus falls on the same mora, or
  which are unaccented in both;
- pause F1: the places of the pauses inside the line (not its end);
- a sentence is fully right when its morae, boundaries, pauses, every
  phrase's accent and the question ending all agree.
"""

import notation


def align(ref, hyp):
    """Edit distance of two mora lists and the places each place of hyp
    meets: places[j] is the set of places i of ref (0..len(ref)) that the
    cheapest alignment pairs with place j of hyp."""
    n, m = len(ref), len(hyp)
    d = [[0] * (m + 1) for _ in range(n + 1)]
    for i in range(n + 1):
        d[i][0] = i
    for j in range(m + 1):
        d[0][j] = j
    for i in range(1, n + 1):
        for j in range(1, m + 1):
            d[i][j] = min(d[i - 1][j] + 1, d[i][j - 1] + 1,
                          d[i - 1][j - 1] + (ref[i - 1] != hyp[j - 1]))
    places = [set() for _ in range(m + 1)]
    i, j = n, m
    places[j].add(i)
    while i or j:
        if i and j and d[i][j] == d[i - 1][j - 1] + (ref[i - 1] != hyp[j - 1]):
            i, j = i - 1, j - 1
        elif i and d[i][j] == d[i - 1][j] + 1:
            i -= 1
        else:
            j -= 1
        places[j].add(i)
    return d[n][m], places


class Score:
    """Counts of one or more sentences; the figures are computed from the
    sums."""

    FIELDS = ("sentences", "ref_morae", "edits", "ref_boundaries",
              "hyp_boundaries", "boundary_hits", "matched_phrases",
              "accent_hits", "ref_pauses", "hyp_pauses", "pause_hits",
              "fully_right", "lines", "accepted")

    def __init__(self, **counts):
        for f in self.FIELDS:
            setattr(self, f, counts.get(f, 0))

    def __iadd__(self, other):
        for f in self.FIELDS:
            setattr(self, f, getattr(self, f) + getattr(other, f))
        return self

    def mora_error_rate(self):
        return _ratio(self.edits, self.ref_morae)

    def boundary_f1(self):
        return _f1(self.boundary_hits, self.ref_boundaries,
                   self.hyp_boundaries)

    def accent_accuracy(self):
        return _ratio(self.accent_hits, self.matched_phrases)

    def pause_f1(self):
        return _f1(self.pause_hits, self.ref_pauses, self.hyp_pauses)

    def fully_right_share(self):
        return _ratio(self.fully_right, self.sentences)

    def accepted_share(self):
        return _ratio(self.accepted, self.lines)


def _ratio(a, b):
    return a / b if b else 1.0


def _f1(hits, ref, hyp):
    if ref == 0 and hyp == 0:
        return 1.0
    return 2 * hits / (ref + hyp)


def _hits(ref_places, hyp_places, places):
    """How many of hyp_places meet a place in ref_places, each reference
    place counted once."""
    taken = set()
    for j in sorted(hyp_places):
        found = sorted((places[j] & ref_places) - taken)
        if found:
            taken.add(found[0])
    return len(taken)


def score(ref_line, hyp_line):
    """The Score of one sentence: ref_line and hyp_line are notation
    strings (tags expanded).  Returns the Score and the list of what
    differs, in words."""
    ref = notation.read(ref_line)
    hyp = notation.read(hyp_line)
    edits, places = align(ref.morae, hyp.morae)
    boundary_hits = _hits(ref.boundaries, hyp.boundaries, places)
    pause_hits = _hits(ref.pauses, hyp.pauses, places)

    matched = accent_hits = 0
    wrong_accents = []
    by_ends = {}
    for p in hyp.phrases:
        for i in places[p.start]:
            for k in places[p.end]:
                by_ends.setdefault((i, k), p)
    for r in ref.phrases:
        h = by_ends.get((r.start, r.end))
        if h is None:
            continue
        matched += 1
        if r.accent == 0 or h.accent == 0:
            right = r.accent == h.accent
        else:
            right = r.start + r.accent in places[h.start + h.accent]
        if right:
            accent_hits += 1
        else:
            wrong_accents.append(
                "accent %s: %d, reference %d"
                % ("".join(ref.morae[r.start:r.end]), h.accent, r.accent))

    differences = []
    if edits:
        differences.append("morae: %d edits" % edits)
    if boundary_hits != len(ref.boundaries) or \
            boundary_hits != len(hyp.boundaries):
        differences.append("phrases: %d of %d boundaries found, %d extra"
                           % (boundary_hits, len(ref.boundaries),
                              len(hyp.boundaries) - boundary_hits))
    differences.extend(wrong_accents)
    if pause_hits != len(ref.pauses) or pause_hits != len(hyp.pauses):
        differences.append("pauses: %d of %d found, %d extra"
                           % (pause_hits, len(ref.pauses),
                              len(hyp.pauses) - pause_hits))
    if ref.question != hyp.question:
        differences.append("question ending: %s, reference %s"
                           % (hyp.question, ref.question))
    fully = not differences and matched == len(ref.phrases)
    s = Score(sentences=1, ref_morae=len(ref.morae), edits=edits,
              ref_boundaries=len(ref.boundaries),
              hyp_boundaries=len(hyp.boundaries),
              boundary_hits=boundary_hits, matched_phrases=matched,
              accent_hits=accent_hits, ref_pauses=len(ref.pauses),
              hyp_pauses=len(hyp.pauses), pause_hits=pause_hits,
              fully_right=int(fully))
    return s, differences


def markdown_table(columns):
    """A markdown table of the figures; columns is a list of (title,
    Score)."""
    rows = [
        ("mora error rate", lambda s: "%.2f %%" % (100 * s.mora_error_rate())),
        ("accent-phrase boundary F1",
         lambda s: "%.1f %%" % (100 * s.boundary_f1())),
        ("accent accuracy (matching phrases)",
         lambda s: "%.1f %% of %d" % (100 * s.accent_accuracy(),
                                       s.matched_phrases)),
        ("pause F1", lambda s: "%.1f %%" % (100 * s.pause_f1())),
        ("sentences fully right",
         lambda s: "%.1f %% (%d of %d)" % (100 * s.fully_right_share(),
                                            s.fully_right, s.sentences)),
        ("lines the engine accepts",
         lambda s: "%.1f %% (%d of %d)" % (100 * s.accepted_share(),
                                            s.accepted, s.lines)),
    ]
    out = ["| | " + " | ".join(t for t, _ in columns) + " |",
           "|---|" + "---|" * len(columns)]
    for name, fmt in rows:
        out.append("| %s | %s |" % (name,
                                     " | ".join(fmt(s) for _, s in columns)))
    return "\n".join(out)


def figures_table(rows):
    """A markdown table with one row for each (set, system, Score)."""
    out = ["| set | system | mora error | phrase F1 | accent | pause F1 | "
           "sentences fully right | lines accepted |",
           "|---|---|---|---|---|---|---|---|"]
    for name, system, s in rows:
        out.append("| %s | %s | %.2f %% | %.1f %% | %.1f %% of %d | %.1f %% | "
                   "%.1f %% (%d of %d) | %d of %d |"
                   % (name, system, 100 * s.mora_error_rate(),
                      100 * s.boundary_f1(), 100 * s.accent_accuracy(),
                      s.matched_phrases, 100 * s.pause_f1(),
                      100 * s.fully_right_share(), s.fully_right, s.sentences,
                      s.accepted, s.lines))
    return "\n".join(out)

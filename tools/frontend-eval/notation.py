"""Reads one line of the phonetic notation into what the evaluation compares:
the morae as sounds, the accent phrases with their nuclei, the pauses and
whether the line ends as a question.

The notation: kana as pronounced (hiragana or katakana), "'" after the
accent nucleus, "/" ";" "+" between accent phrases, "," "、" "." "。" "?"
"？" as pauses, "&" (no effect on phrasing), "_" before a devoiced mora and
"゜" after a k-row kana for the nasal g.  Number tags must be expanded into
kana before a line is read here (number_readings.py, by the engine's own
reader).

Morae are compared as sounds: hiragana and katakana are the same, "ヲ" is
"オ", the long vowel mark is the vowel of the mora before it (as the engine
reads it), and devoicing and the nasal g are not distinguished.
"""

import unicodedata

ACCENT = "'"
PHRASE_MARKS = set("/;+")
PAUSE_MARKS = set(",、.。?？")
QUESTION_MARKS = set("?？")
IGNORED_MARKS = set("&")
DEVOICED = "_"
NASAL = "゜"
LONG = "ー"
SMALL = set("ャュョァィゥェォ")

# The vowel of each katakana that can begin a mora.
_VOWEL_ROWS = {
    "a": "アカサタナハマヤラワガザダバパ",
    "i": "イキシチニヒミリギジヂビピ",
    "u": "ウクスツヌフムユルグズヅブプヴ",
    "e": "エケセテネヘメレゲゼデベペ",
    "o": "オコソトノホモヨロヲゴゾドボポ",
}
_VOWEL_OF = {k: v for v, row in _VOWEL_ROWS.items() for k in row}
_SMALL_VOWEL = {"ャ": "a", "ュ": "u", "ョ": "o", "ァ": "a", "ィ": "i",
                "ゥ": "u", "ェ": "e", "ォ": "o"}
_VOICED = dict(zip("カキクケコ", "ガギグゲゴ"))
_VOWEL_KANA = {"a": "ア", "i": "イ", "u": "ウ", "e": "エ", "o": "オ"}


def katakana(text):
    """Hiragana to katakana; everything else unchanged."""
    return "".join(chr(ord(c) + 0x60) if "ぁ" <= c <= "ゖ" else c
                   for c in text)


class Phrase:
    """One accent phrase: its first mora's index in the line, its mora
    count and its nucleus (morae up to and including the accented one; 0
    when unaccented)."""
    __slots__ = ("start", "length", "accent")

    def __init__(self, start, length, accent):
        self.start, self.length, self.accent = start, length, accent

    @property
    def end(self):
        return self.start + self.length

    def __repr__(self):
        return "Phrase(%d+%d, %d)" % (self.start, self.length, self.accent)


class Line:
    """A line read: morae (katakana, as sounds), phrases, the mora indices
    where a phrase begins (0 excluded), the indices where a pause stands
    between two morae, and whether the line ends as a question."""

    def __init__(self, morae, phrases, pauses, question):
        self.morae = morae
        self.phrases = phrases
        self.boundaries = {p.start for p in phrases if p.start > 0}
        self.pauses = pauses
        self.question = question


def split_morae(text):
    """Cuts kana text (no marks) into morae, each kept as written with its
    "_" and "゜"; a character that is no kana is a mora of its own."""
    out = []
    i = 0
    while i < len(text):
        j = i + 1
        if text[i] == DEVOICED and j < len(text):
            j += 1
        if j < len(text) and text[j] == NASAL:
            j += 1
        if j < len(text) and katakana(text[j]) in SMALL:
            j += 1
        out.append(text[i:j])
        i = j
    return out


def sound(mora, previous):
    """The mora as a sound for comparison: katakana without "_", the nasal
    g as the g (カ゜ as ガ), ヲ as オ, the long vowel mark as the vowel (or
    ン, ッ) before it."""
    m = katakana(mora).replace(DEVOICED, "")
    if NASAL in m:
        m = m.replace(NASAL, "")
        m = _VOICED.get(m[0], m[0]) + m[1:]
    if m == "ヲ":
        return "オ"
    if m != LONG:
        return m
    if previous is None or previous == "ッ":
        return "ッ"
    if previous == "ン":
        return "ン"
    last = previous[-1]
    vowel = _SMALL_VOWEL.get(last) or _VOWEL_OF.get(last)
    return _VOWEL_KANA[vowel] if vowel else "ッ"


def read(line):
    """Reads one notation line (tags already expanded) into a Line."""
    line = unicodedata.normalize("NFC", line.strip())
    morae, phrases, pauses = [], [], set()
    start, accent, pause_pending = 0, 0, False
    question = False
    previous = None
    for token in split_morae_with_marks(line):
        if token == ACCENT:
            accent = len(morae) - start
        elif token in PHRASE_MARKS or token in PAUSE_MARKS:
            if len(morae) > start:
                phrases.append(Phrase(start, len(morae) - start, accent))
                start, accent = len(morae), 0
            if token in PAUSE_MARKS:
                pause_pending = True
                question = token in QUESTION_MARKS
        elif token in IGNORED_MARKS:
            continue
        else:
            if pause_pending and morae:
                pauses.add(len(morae))
            pause_pending = False
            question = False
            s = sound(token, previous)
            morae.append(s)
            previous = s
    if len(morae) > start:
        phrases.append(Phrase(start, len(morae) - start, accent))
    return Line(morae, phrases, pauses, question)


def split_morae_with_marks(line):
    """The line as a sequence of marks and morae."""
    out, run = [], []
    marks = {ACCENT} | PHRASE_MARKS | PAUSE_MARKS | IGNORED_MARKS
    for c in line:
        if c in marks:
            out.extend(split_morae("".join(run)))
            run = []
            out.append(c)
        else:
            run.append(c)
    out.extend(split_morae("".join(run)))
    return out


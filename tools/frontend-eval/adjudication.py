"""Where we judge Open JTalk's analysis wrong, and what the scorer uses
instead.

Two kinds:

- adjudications.tsv: single sentences, each with the whole reference line we
  score against and the reason;
- one rule for every sentence: an accent nucleus never falls on a special
  mora (the moraic nasal ン, the geminate ッ or the second half of a long
  vowel ー); where Open JTalk's accent rules put it there (サン'ジ for 三時,
  ジュー'ジ, セーコー'リツ for 成功率), the nucleus is on the mora before
  it (サ'ンジ, ジュ'ージ, セーコ'ーリツ);
- and one more: a number whose tens are 1, 5, 6 or 8 is not cut after the
  tens.  Open JTalk makes the tens word a phrase of its own before every
  ones digit (ジュー/イチ'ジ, ロクジュー/ゴ'サイ, ジュー/ニマ'ン); a number
  from 11 to 19 is one word (じゅういち'じ), and so is one whose tens run
  into the ones (ごじゅういち', ろくじゅうご'さい, はちじゅうご); the
  engine's number reading says them so.  Other tens (にじゅう / いち) are
  left cut: the engine cuts them too, and readers do.
"""

import re

import os
import sys

import notation

HERE = os.path.dirname(os.path.abspath(__file__))
ADJUDICATIONS = os.path.join(HERE, "adjudications.tsv")
SPECIAL_MORAE = {"ン", "ッ", "ー"}
SPECIAL_MORA_REASON = "accent nucleus moved off a special mora"
TENS_REASON = "a number cut after its tens (ジュー/イチ'ジ) joined: it is one word"
_TENS = ("ジュー", "ゴジュー", "ロクジュー", "ハチジュー")
_ONES = ("イチ", "イッ", "ニ", "サン", "ヨ", "シ", "ゴ", "ロク", "ロッ", "ナナ",
         "ハチ", "ハッ", "キュー", "ク")
_PIECES = re.compile(r"([/;+、。？,.?])")


def read(path=ADJUDICATIONS):
    """{sentence: (reference line, reason)}."""
    out = {}
    with open(path, encoding="utf-8") as f:
        for n, row in enumerate(f, 1):
            row = row.rstrip("\n")
            if not row.strip() or row.startswith("#"):
                continue
            fields = row.split("\t")
            if len(fields) != 3 or not all(fields):
                sys.exit("%s:%d: want sentence, reference line and reason "
                         "separated by tabs" % (path, n))
            out[fields[0]] = (fields[1], fields[2])
    return out


def nucleus_off_special_morae(line):
    """The line with every accent mark that follows a special mora moved
    before it (repeatedly: ョーン' becomes ョ'ーン)."""
    tokens = notation.split_morae_with_marks(line)
    changed = True
    while changed:
        changed = False
        for i in range(1, len(tokens)):
            before = notation.katakana(tokens[i - 1])
            if tokens[i] == notation.ACCENT and before in SPECIAL_MORAE \
                    and i >= 2 and _is_mora(tokens[i - 2]):
                tokens[i - 1], tokens[i] = tokens[i], tokens[i - 1]
                changed = True
    return "".join(tokens)


def join_tens(line):
    """The line with every cut after a tens word of 1, 5, 6 or 8 removed:
    a phrase that is only that word (unaccented), "/", and a phrase that
    begins with a ones word."""
    pieces = _PIECES.split(line)  # phrase, mark, phrase, mark, ...
    out = [pieces[0]]
    for i in range(1, len(pieces), 2):
        mark, phrase = pieces[i], pieces[i + 1]
        after = phrase.replace("_", "").replace(notation.ACCENT, "")
        if mark == "/" and out[-1].replace("_", "") in _TENS and \
                after.startswith(_ONES):
            out[-1] += phrase
        else:
            out += [mark, phrase]
    return "".join(out)


def _is_mora(token):
    marks = {notation.ACCENT} | notation.PHRASE_MARKS | \
        notation.PAUSE_MARKS | notation.IGNORED_MARKS
    return token not in marks


def apply(text, line, adjudicated):
    """The reference line to score against and the reasons it differs from
    Open JTalk's."""
    reasons = []
    if text in adjudicated:
        line, reason = adjudicated[text]
        reasons.append(reason)
    moved = nucleus_off_special_morae(line)
    if moved != line:
        reasons.append(SPECIAL_MORA_REASON)
    joined = join_tens(moved)
    if joined != moved:
        reasons.append(TENS_REASON)
    return joined, reasons

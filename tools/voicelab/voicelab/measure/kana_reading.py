"""Readings for the recogniser's judge: a text and a transcript are both
turned into the katakana they are pronounced with, and compared by edit
distance over those characters.

The pronunciation comes from MeCab with the dictionary the front end uses
(open-jtalk-mecab-naist-jdic), word by word: its pronunciation field, which
writes particles as spoken (は ワ, へ エ, を オ) and long vowels with ー, so
that きょう and きょー read the same.  Words without one keep their
surface, in katakana.  Arabic numerals are written as kanji numerals first
(10 → 十), since MeCab reads a string of digits digit by digit.
Punctuation, symbols and spaces are dropped, and ou and ei are taken as the
long vowels they are spoken as.
"""

import os
import unicodedata

from voicelab import paths
baseline = paths.load_module(
    "baseline", os.path.join(paths.FRONTEND_EVAL, "baseline.py"))

DIGITS = "〇一二三四五六七八九"
# The units within a group of four digits, and the groups' units, low first.
SMALL_UNITS = ("", "十", "百", "千")
LARGE_UNITS = ("", "万", "億", "兆", "京")
# The dictionary marks devoiced vowels in its pronunciations with this.
DEVOICING_MARK = "’"
# Kana that end in o and in e: ウ after the first and イ after the second
# are read as the long vowel ー (行こう and いこー, 綺麗 and きれー).
O_ENDING = "オォコゴソゾトドノホボポモヨョロヲ"
E_ENDING = "エェケゲセゼテデネヘベペメレ"


def _group_in_kanji(digits):
    """Up to four digits as kanji numerals: 2024 → 二千二十四; one is left
    out before 十, 百 and 千 (十, not 一十)."""
    out = []
    for place, digit in zip(range(len(digits) - 1, -1, -1), digits):
        if digit == "0":
            continue
        if digit != "1" or place == 0:
            out.append(DIGITS[int(digit)])
        out.append(SMALL_UNITS[place])
    return "".join(out)


def integer_in_kanji(digits):
    """A string of ASCII digits as kanji numerals: 0 → 〇, 10000 → 一万.
    A number with a leading zero, or too long for the units, is read digit
    by digit, as such numbers are spoken (電話 0120 → 〇一二〇)."""
    if digits == "0":
        return DIGITS[0]
    if digits[0] == "0" or len(digits) > 4 * len(LARGE_UNITS):
        return "".join(DIGITS[int(d)] for d in digits)
    groups = []
    while digits:
        groups.append(digits[-4:])
        digits = digits[:-4]
    out = []
    for unit, group in reversed(list(zip(LARGE_UNITS, groups))):
        words = _group_in_kanji(group.lstrip("0") or "0") if group.strip("0") else ""
        if words:
            # 一千万 is said 一千万, but 1000 alone is 千.
            out.append(("一" + words if words.startswith("千") and unit else words) + unit)
    return "".join(out)


def _three_digits(text):
    return len(text) == 3 and text.isascii() and text.isdigit()


def numerals_in_kanji(text):
    """Every run of digits in the text (after NFKC, so full-width ones too)
    as kanji numerals; thousands separators go, a decimal point is 点."""
    text = unicodedata.normalize("NFKC", text)
    out = []
    i = 0
    while i < len(text):
        if not text[i].isascii() or not text[i].isdigit():
            out.append(text[i])
            i += 1
            continue
        j = i
        while j < len(text) and (text[j].isascii() and text[j].isdigit()
                                 or text[j] == "," and _three_digits(text[j + 1:j + 4])):
            j += 1
        out.append(integer_in_kanji(text[i:j].replace(",", "")))
        if j + 1 < len(text) and text[j] == "." and text[j + 1].isascii() and text[j + 1].isdigit():
            k = j + 1
            while k < len(text) and text[k].isascii() and text[k].isdigit():
                k += 1
            out.append("点" + "".join(DIGITS[int(d)] for d in text[j + 1:k]))
            j = k
        i = j
    return "".join(out)


def katakana(text):
    """Hiragana in the text as katakana; everything else unchanged."""
    return "".join(chr(ord(c) + 0x60) if "ぁ" <= c <= "ゖ" else c for c in text)


def hiragana(text):
    """Katakana in the text as hiragana (ー and the rest unchanged)."""
    return "".join(chr(ord(c) - 0x60) if "ァ" <= c <= "ヶ" else c for c in text)


def long_vowels(reading):
    """ou and ei as the long vowels they are spoken as, however the
    words are cut or spelled."""
    out = []
    for c in reading:
        if out and (c == "ウ" and out[-1] in O_ENDING or c == "イ" and out[-1] in E_ENDING):
            c = "ー"
        out.append(c)
    return "".join(out)


def _kept(c):
    """Whether a character counts in the reading: not punctuation, a
    symbol, a space or a control character."""
    return unicodedata.category(c)[0] not in "PSZC" and c != DEVOICING_MARK


def word_reading(surface, features):
    """The katakana one of MeCab's words is pronounced with."""
    pronunciation = features[8] if len(features) > 8 and features[8] != "*" else surface
    return "".join(c for c in katakana(pronunciation) if _kept(c))


class Reader:
    """Reads texts into their pronounced katakana with MeCab; the
    dictionary folder (links to the dictionary's files with a dicrc) is
    made under `work`."""

    def __init__(self, work):
        self.folder = baseline.dictionary_folder(work)

    def analyse(self, texts):
        """Per text, its words as (surface, pronounced katakana); a
        punctuation mark or symbol has an empty reading."""
        prepared = [numerals_in_kanji(t).replace("\n", " ") for t in texts]
        return [[(s, word_reading(s, f)) for s, f in words]
                for words in baseline.words(prepared, self.folder)]

    def words(self, text):
        return self.analyse([text])[0]

    def readings(self, texts):
        """Per text, the katakana it is pronounced with."""
        return [long_vowels("".join(r for _, r in words)) for words in self.analyse(texts)]


def edit_distance(a, b):
    """Levenshtein distance between two strings (substitutions,
    insertions and deletions of one character, each costing one)."""
    if len(a) < len(b):
        a, b = b, a
    row = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        previous, row[0] = row[0], i
        for j, cb in enumerate(b, 1):
            previous, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, previous + (ca != cb))
    return row[-1]


def error_rate(pairs):
    """Character error rate over (reference, hypothesis) pairs: the sum of
    their edit distances over the sum of the references' lengths."""
    errors = sum(edit_distance(r, h) for r, h in pairs)
    length = sum(len(r) for r, _ in pairs)
    return errors / length if length else 0.0

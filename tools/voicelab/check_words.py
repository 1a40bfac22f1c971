#!/usr/bin/python3
"""Check words: real words in minimal pairs by feature class, which no fit
reads, so that a voice can be judged on words like the evaluation's before
its held-out figures are looked at.

    /usr/bin/python3 tools/voicelab/check_words.py     # corpus/checkwords.txt

The check pairs (training.py) are made-up words; the evaluation's
confusable words are real ones, written in kanji and read with their own
accents, and the voices are recognised far worse among them.  These words
are taken from the common nouns of MeCab's Juman dictionary (Debian's
mecab-jumandic, needed only to write the file): two or three morae, written
with a kanji, paired when their readings differ in one feature of the
classes of the evaluation (the palatal class: a palatalised mora against
the plain one, キャ against カ, or against the same written large, キヤ;
the accent class: the same reading with another accent).  The reference speaker reads each word; a pair stays only when
its readings, as the reference has read them, still differ in the class's
feature and in nothing else, each is one accent phrase, neither is said
exactly (accent included) as a word kept before, and no word of it reads
as a training or held-out item (training.overlaps).  The random choices are seeded: the same
file comes out on every run.
"""

import collections
import os
import random
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import accent     # noqa: E402
import reference  # noqa: E402
import training   # noqa: E402

DICTIONARY = "/usr/share/mecab/dic/juman/ContentW.csv"
OUT = os.path.join(HERE, "corpus", "checkwords.txt")
SEED = 37
GROUPS = 20               # pairs per class
CANDIDATES = 3            # candidate pairs drawn per pair kept, before reading
CLASSES = ["voicing", "place", "manner", "vowel", "length", "gemination",
           "nasal", "palatal", "devoicing", "accent"]
KANJI = re.compile(r"[\u4e00-\u9fff]")
SMALL = accent.SMALL
VOICELESS = set("kstchp")
# A katakana reading cut into morae: a kana with the small kana after it,
# and ー, ッ and ン on their own.
morae = accent.morae


_CV = {}
for _c, _row in training.ROWS.items():
    for _v, _k in zip("aiueo", _row):
        if _k != "_":
            _CV[_k] = (_c, _v)


def classify(a, b):
    """The feature class in which reading b differs from reading a (plain
    katakana, long vowels as ー), or None when they differ otherwise or in
    more than one place."""
    ma, mb = morae(a), morae(b)
    if len(ma) == len(mb):
        diff = [i for i in range(len(ma)) if ma[i] != mb[i]]
        if len(diff) != 1:
            return None
        i = diff[0]
        if _palatal_of(ma[i]) == mb[i] or _palatal_of(mb[i]) == ma[i]:
            return "palatal"
        x, y = _CV.get(ma[i]), _CV.get(mb[i])
        if x is None or y is None:
            return None
        if x[0] == y[0]:
            return "vowel"
        if x[1] != y[1]:
            return None
        pair = {x[0], y[0]}
        for cls in ("voicing", "place", "manner"):
            if any(pair == set(p) for p in training.SWAPS[cls]):
                if cls == "voicing" and i > 0 and _devoiced(ma[i - 1]):
                    return "devoicing"
                return cls
        return None
    if len(mb) < len(ma):
        return classify(b, a)
    if len(mb) != len(ma) + 1:
        return None
    for i in range(len(mb)):
        if mb[:i] + mb[i + 1:] == ma:
            mark = mb[i]
            if mark == "ー":
                return "length"
            if mark == "ッ":
                return "gemination"
            if mark == "ン":
                return "nasal"
            return None
    # キャ against キヤ: the small kana written large.
    for i in range(len(ma)):
        m = ma[i]
        if len(m) == 2 and m[1] in "ャュョ":
            big = "ヤユヨ"["ャュョ".index(m[1])]
            if ma[:i] + [m[0], big] + ma[i + 1:] == mb:
                return "palatal"
    return None


def _palatal_of(mora):
    """The palatalised mora of a plain one with a, u or o (カ: キャ), or
    None."""
    cv = _CV.get(mora)
    if cv is None or cv[0] not in training.PALATAL or cv[1] not in training.SMALL:
        return None
    return training.PALATAL[cv[0]] + training.SMALL[cv[1]]


def _devoiced(mora):
    """A mora whose i or u the reader may devoice before a voiceless
    consonant: i or u after a voiceless one."""
    cv = _CV.get(mora)
    return cv is not None and cv[1] in "iu" and cv[0] in VOICELESS


def nouns():
    """Reading (katakana, as the dictionary gives it) -> the kanji-written
    common nouns of two or three morae."""
    by_reading = collections.defaultdict(set)
    with open(DICTIONARY, encoding="utf-8") as f:
        for ln in f:
            cols = ln.split(",")
            if len(cols) < 10 or cols[5] != "普通名詞":
                continue
            surface, reading = cols[0], training.katakana(cols[9])
            if not KANJI.search(surface) or not 2 <= len(morae(reading)) <= 3:
                continue
            if not all(ch in _CV or ch in "ーッン" or ch in SMALL
                       for ch in reading):
                continue
            by_reading[reading].add(surface)
    return by_reading


def long_vowels(reading):
    """The dictionary's reading with the long vowels the reader makes of
    ou, ei, uu and the doubled vowels written as ー (a guess, checked on
    the reference's own reading later)."""
    ms, out = morae(reading), []
    for m in ms:
        prev = _CV.get(out[-1][-1]) if out and out[-1][-1] in _CV else None
        cv = _CV.get(m)
        if prev and cv and cv[0] == "" and (
                cv[1] == prev[1] or (prev[1], cv[1]) in (("o", "u"), ("e", "i"))):
            out.append("ー")
        else:
            out.append(m)
    return "".join(out)


def candidates(rng, banned):
    """(class, surface, surface) candidate pairs, CANDIDATES x GROUPS per
    class, each surface in one pair at most."""
    by_reading = nouns()
    spoken = collections.defaultdict(set)
    for r, ss in by_reading.items():
        if long_vowels(r) not in banned:
            spoken[long_vowels(r)].update(ss)
    readings = sorted(spoken)
    index = {r: i for i, r in enumerate(readings)}
    found = collections.defaultdict(list)
    by_length = collections.defaultdict(list)
    for r in readings:
        by_length[len(morae(r))].append(r)
    for r in readings:
        n = len(morae(r))
        for other in by_length[n] + by_length[n + 1]:
            if index[other] <= index[r] and len(morae(other)) == n:
                continue
            cls = classify(r, other)
            if cls:
                found[cls].append((r, other))
        if len(spoken[r]) > 1:
            found["accent"].append((r, r))
    out, used = [], set()
    for cls in CLASSES:
        pairs = sorted(found[cls])
        rng.shuffle(pairs)
        made = 0
        for a, b in pairs:
            if made >= CANDIDATES * GROUPS:
                break
            sa = sorted(spoken[a] - used)
            sb = sorted(spoken[b] - used - {s for s in sa[:1]})
            if not sa or not sb:
                continue
            x = rng.choice(sa)
            y = rng.choice([s for s in sb if s != x] or [None])
            if y is None:
                continue
            used.update((x, y))
            out.append((cls, x, y))
            made += 1
    return out


def plain(item):
    return training.plain_reading(item["phonetic"])


def accent_marks(item):
    return item["phonetic"].replace("/", "")


def still_pairs(cls, a, b):
    """Whether the reference's readings a and b (items) still differ in
    the feature cls alone."""
    if cls == "accent":
        return plain(a) == plain(b) and accent_marks(a) != accent_marks(b)
    return classify(plain(a), plain(b)) == cls


def read_all(cache, words):
    """Has the reference read every candidate word (item k of the corpus);
    gives the indices of those it cannot read (open_jtalk fails on a few
    dictionary forms)."""
    def one(k):
        try:
            reference.make_item(cache, "checkwords", k, words[k])
            return None
        except subprocess.CalledProcessError:
            return k
    with ThreadPoolExecutor(max_workers=6) as pool:
        return {k for k in pool.map(one, range(len(words))) if k is not None}


def write(lines):
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("# Generated by tools/voicelab/check_words.py: real words in "
                "minimal pairs by\n# feature class that no fit reads, one "
                "pair a line.\n")
        for ln in lines:
            f.write(ln + "\n")


def main():
    cache = reference.DEFAULT_CACHE
    reference.build(cache, corpora=training.HELD_OUT + reference.TRAINING)
    banned = set(training.held_out_readings(cache)[0])
    for corpus in training.HELD_OUT + reference.TRAINING:
        banned.update(plain(it) for it in reference.load_corpus(cache, corpus))
    rng = random.Random(SEED)
    pairs = candidates(rng, banned)
    write(["%s: %s %s" % p for p in pairs])
    unread = read_all(cache, [w for _, x, y in pairs for w in (x, y)])
    items = [None if k in unread else reference.load_item(
        cache, reference.item_name("checkwords", k)) for k in range(2 * len(pairs))]
    drop = {text for against in (training.HELD_OUT, reference.TRAINING)
            for _, text, _ in training.overlaps(cache, ("checkwords",), against)}
    kept, count, said = [], collections.Counter(), set()
    for k, (cls, x, y) in enumerate(pairs):
        a, b = items[2 * k], items[2 * k + 1]
        if count[cls] >= GROUPS or x in drop or y in drop or None in (a, b):
            continue
        # One accent phrase a word, and no word said exactly as one kept
        # before it (such homophones no listener could tell apart).
        forms = {a["phonetic"], b["phonetic"]}
        if len(forms) < 2 or forms & said or any("/" in f for f in forms):
            continue
        if still_pairs(cls, a, b):
            kept.append("%s: %s %s" % (cls, x, y))
            count[cls] += 1
            said |= forms
    write(kept)
    reference.build(cache, corpora=("checkwords",))
    print("%d pairs of %d candidates; per class: %s" % (
        len(kept), len(pairs),
        ", ".join("%s %d" % (c, count[c]) for c in CLASSES)))


if __name__ == "__main__":
    main()

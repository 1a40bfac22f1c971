"""Generated training material: short words and sentences of made-up words
that the reference speaker reads, so that every steady key and every
transition key that input can look up occurs many times, in varied
contexts.

    python3 -m voicelab corpus [--write]   # corpus/generated.txt
    python3 -m voicelab corpus --prune     # drop overlaps
    python3 -m voicelab corpus --check     # held-out check
    python3 -m voicelab corpus --write-check-pairs

The words are random strings of two to four morae drawn from every kana
the reader knows, with the moraic nasal, the geminate and long vowels; a
candidate is kept while it brings a key that has fewer than TARGET
occurrences (counted with the generator's kana reader and rewriting
passes), and otherwise with a small chance, so that common keys are seen
in many contexts too.  Sentences join three to six such words with
particles, commas and a full stop or question mark.  The random generator
is seeded: the same file comes out on every run.

Which phrases the reference makes of a line is known only once it has read
it: --prune makes the reference items and then drops from the generated
file the lines that overlap a held-out item (see --check); the committed
file is the pruned one.

--check lists, on the reference's own readings in the cache, the training
items (the hand-written corpus or the generated one) that overlap a
held-out item: by text, by reading (the phonetic string without accent and
phrase marks), or with an accent phrase that reads as a held-out word.
The generated corpus has none (it fails otherwise); the hand-written corpus
has a few, which reference.load_training leaves out of everything the
voices are built or fitted from.

The check pairs (corpus/checkpairs.txt, --write-check-pairs) are minimal
pairs made like the training pairs but with their own seed, none of whose
words reads as a training or held-out item.  No fit reads them: they are
the training side's validation words, on which a fitted voice is judged
before its held-out figures are looked at (measure/check_words.py makes real
words for the same purpose).  --check fails when a word of either
overlaps a held-out or a training item.
"""

import argparse
import collections
import os
import random
import sys

from voicelab import paths
from voicelab.corpus import labels
from voicelab.corpus import reference
from voicelab.corpus import symbols
from voicelab.corpus import training_set
from voicelab.corpus.training_set import (
    HELD_OUT,
    held_out_readings,
    overlaps,
    plain_reading)

OUT = os.path.join(paths.CORPUS, "generated.txt")
SEED = 13
WORDS = 2400
SENTENCES = 700
TARGET = 40
KEEP_ANYWAY = 0.08
PARTICLES = ["は", "を", "に", "が", "で", "と", "も", "へ", "の"]
VOWELS = ["ア", "イ", "ウ", "エ", "オ"]
VOWEL_SHARE = 0.15
HIRAGANA_SHARE = 0.35


def kana_inventory():
    """Every mora kana of the reference's phone set, once each."""
    seen = []
    for row in labels._KANA.values():
        for k in row:
            if k and k not in seen and k in symbols.KANA:
                seen.append(k)
    return seen


def keys_of(text):
    try:
        codes = symbols.rewrite(symbols.read_kana(text))
    except ValueError:
        return []
    return list(symbols.unit_keys(codes))


def hiragana(text):
    return "".join(chr(ord(ch) - 0x60) if "ァ" <= ch <= "ヶ" else ch
                   for ch in text)


def katakana(text):
    return "".join(chr(ord(ch) + 0x60) if "ぁ" <= ch <= "ゖ" else ch
                   for ch in text)


def random_word(rng, kana):
    """Two to four morae; bare vowels are drawn more often than their share
    of the kana (for the vowel-vowel keys), and a share of the words is
    written in hiragana, which the reader devoices by rule (katakana are
    read as written)."""
    n = rng.choice([2, 2, 3, 3, 3, 4])
    out = []
    for i in range(n):
        out.append(rng.choice(VOWELS if rng.random() < VOWEL_SHARE else kana))
        r = rng.random()
        if i + 1 < n and r < 0.10:
            out.append("ッ")
        elif r < 0.22:
            out.append("ン")
        elif r < 0.30 and not out[-1].endswith(("ン", "ッ")):
            out.append("ー")
    word = "".join(out)
    return hiragana(word) if rng.random() < HIRAGANA_SHARE else word


# Minimal pairs of training words (corpus/pairs.txt): a random word and
# its partners that differ in one feature, one group a line, like the
# held-out confusable words but other words.  The fitting loop scores each
# word against its partners.
PAIRS_OUT = os.path.join(paths.CORPUS, "pairs.txt")
PAIR_SEED = 29
PAIR_GROUPS = 40          # per feature class
ROWS = {
    "": "アイウエオ", "k": "カキクケコ", "g": "ガギグゲゴ", "s": "サシスセソ",
    "z": "ザジズゼゾ", "t": "タチツテト", "d": "ダ__デド", "n": "ナニヌネノ",
    "h": "ハヒフヘホ", "b": "バビブベボ", "p": "パピプペポ", "m": "マミムメモ",
    "r": "ラリルレロ", "y": "ヤ_ユ_ヨ", "w": "ワ____",
}
PALATAL = {"k": "キ", "g": "ギ", "s": "シ", "t": "チ", "n": "ニ", "h": "ヒ",
           "b": "ビ", "p": "ピ", "m": "ミ", "r": "リ"}
SMALL = {"a": "ャ", "u": "ュ", "o": "ョ"}
SWAPS = {
    "voicing": [("k", "g"), ("s", "z"), ("t", "d"), ("p", "b")],
    "place": [("k", "t"), ("t", "p"), ("k", "p"), ("m", "n"), ("g", "d"),
              ("d", "b"), ("g", "b")],
    "manner": [("t", "s"), ("d", "z"), ("n", "r"), ("m", "b"), ("k", "h"),
               ("n", "d"), ("t", "n")],
}


def _kana(c, v):
    k = ROWS[c]["aiueo".index(v)]
    return None if k == "_" else k


def _spell(morae):
    out = []
    for m in morae:
        if isinstance(m, str):
            out.append(m)
            continue
        k = _kana(*m)
        if k is None:
            return None
        out.append(k)
    return "".join(out)


def _random_morae(rng, n):
    cons = [c for c in ROWS if c not in ("y", "w")]
    while True:
        ms = [(rng.choice(cons), rng.choice("aiueo")) for _ in range(n)]
        if all(_kana(*m) for m in ms):
            return ms


# The classes whose partner has a mark after the chosen mora: a long vowel
# or the moraic nasal.
MARK_AFTER = {"length": "ー", "nasal": "ン"}


def _partner(rng, cls, ms):
    """A word differing from the morae ms in the feature cls, or None."""
    i = rng.randrange(len(ms))
    c, v = ms[i]
    if cls in SWAPS:
        pairs = [p for p in SWAPS[cls] if c in p]
        if not pairs:
            return None
        a, b = rng.choice(pairs)
        other = list(ms)
        other[i] = (b if c == a else a, v)
        return _spell(ms), _spell(other)
    if cls == "vowel":
        other = list(ms)
        other[i] = (c, rng.choice([x for x in "aiueo" if x != v]))
        return _spell(ms), _spell(other)
    if cls in MARK_AFTER:
        other = list(ms)
        other.insert(i + 1, MARK_AFTER[cls])
        return _spell(ms), _spell(other)
    if cls == "gemination":
        if i == 0 or c not in ("k", "s", "t", "p"):
            return None
        other = list(ms)
        other.insert(i, "ッ")
        return _spell(ms), _spell(other)
    if cls == "palatal":
        if c not in PALATAL or v not in SMALL:
            return None
        a = _spell(ms[:i]) + PALATAL[c] + SMALL[v] + _spell(ms[i + 1:])
        b = _spell(ms[:i]) + PALATAL[c] + "ヤユヨ"["auo".index(v)] \
            + _spell(ms[i + 1:])
        return a, b
    if cls == "devoicing":
        # i or u between voiceless consonants (devoiced by the reader in
        # hiragana) against the same before a voiced one.
        if i + 1 >= len(ms) or v not in "iu" or c not in ("k", "s", "t", "h", "p"):
            return None
        n, w = ms[i + 1]
        voiced = dict(SWAPS["voicing"])
        if n not in voiced:
            return None
        other = list(ms)
        other[i + 1] = (voiced[n], w)
        a, b = _spell(ms), _spell(other)
        return None if b is None else (hiragana(a), hiragana(b))
    raise AssertionError(cls)


CHECK_PAIRS_OUT = os.path.join(paths.CORPUS, "checkpairs.txt")
# The validation corpora: these pairs and measure/check_words.py's real words.
CHECKS = ("checkpairs", "checkwords")
CHECK_PAIR_SEED = 31
CHECK_PAIR_GROUPS = 20    # per feature class

PAIR_CLASSES = ["voicing", "place", "manner", "vowel", "length",
                "gemination", "nasal", "palatal", "devoicing"]


def generate_pairs(banned, seed=PAIR_SEED, groups=PAIR_GROUPS):
    """Lines "class: word word" of minimal pairs, groups per class, none of
    whose words reads as one of banned (katakana readings)."""
    rng = random.Random(seed)
    lines, seen = [], set()
    for cls in PAIR_CLASSES:
        made = 0
        while made < groups:
            pair = _partner(rng, cls, _random_morae(rng, rng.choice([2, 2, 3])))
            if pair is None or None in pair or pair[0] == pair[1] \
                    or not all(keys_of(w + "。") for w in pair):
                continue
            if any(w in seen or katakana(w) in banned for w in pair):
                continue
            seen.update(pair)
            lines.append("%s: %s %s" % (cls, pair[0], pair[1]))
            made += 1
    return lines


def generate(banned):
    rng = random.Random(SEED)
    kana = kana_inventory()
    counts = collections.Counter()
    words, lines = [], []

    def wanted(text):
        ks = keys_of(text)
        if not ks:
            return False
        if any(counts[k] < TARGET for k in ks):
            return True
        return rng.random() < KEEP_ANYWAY

    def take(text):
        counts.update(keys_of(text))

    while len(words) < WORDS:
        w = random_word(rng, kana)
        if w in banned or hiragana(w) in banned or w in words or not wanted(w + "。"):
            continue
        words.append(w)
        take(w + "。")
    while len(lines) < SENTENCES:
        n = rng.randint(3, 6)
        parts = []
        for i in range(n):
            w = random_word(rng, kana)
            if w in banned:
                break
            parts.append(w)
            if i + 1 < n:
                parts.append(rng.choice(PARTICLES))
                if rng.random() < 0.3:
                    parts.append("、")
        else:
            end = "？" if rng.random() < 0.15 else "。"
            line = "".join(parts) + end
            if wanted(line):
                lines.append(line)
                take(line)
    return [w + "。" for w in words] + lines, counts


GENERATED_HEADER = ("Generated by python3 -m voicelab corpus --write: "
                    "training words and sentences.")
PAIRS_HEADER = ("Generated by python3 -m voicelab corpus --write-pairs: "
                "minimal pairs of\ntraining words by feature class, one pair "
                "a line.")
CHECK_PAIRS_HEADER = ("Generated by python3 -m voicelab corpus "
                      "--write-check-pairs: minimal\npairs by feature class "
                      "that no fit reads, one pair a line.")


def write_corpus(path, header, lines):
    """A corpus file: the header's lines as comments, then one line each."""
    with open(path, "w", encoding="utf-8") as f:
        for ln in header.split("\n"):
            f.write("# " + ln + "\n")
        for ln in lines:
            f.write(ln + "\n")


def write_check_pairs(cache):
    """corpus/checkpairs.txt: pairs whose words read as no training or
    held-out item, neither by the spelling they are made from nor by the
    reference's reading of them."""
    reference.build(cache, corpora=HELD_OUT + reference.TRAINING)
    banned = set(held_out_readings(cache)[0])
    for corpus in reference.TRAINING:
        banned.update(plain_reading(it["phonetic"])
                      for it in reference.load_corpus(cache, corpus))
    lines = generate_pairs(banned, CHECK_PAIR_SEED, CHECK_PAIR_GROUPS)
    write_corpus(CHECK_PAIRS_OUT, CHECK_PAIRS_HEADER, lines)
    reference.build(cache, corpora=("checkpairs",))
    drop = {text for against in (HELD_OUT, reference.TRAINING)
            for name, text, _ in overlaps(cache, ("checkpairs",), against)}
    kept = [ln for ln in lines if not drop & set(ln.split(":", 1)[1].split())]
    write_corpus(CHECK_PAIRS_OUT, CHECK_PAIRS_HEADER, kept)
    return len(kept), len(lines) - len(kept)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--write", action="store_true",
                    help="write corpus/generated.txt")
    ap.add_argument("--write-pairs", action="store_true",
                    help="write corpus/pairs.txt")
    ap.add_argument("--write-check-pairs", action="store_true",
                    help="write corpus/checkpairs.txt")
    ap.add_argument("--prune", action="store_true",
                    help="drop generated lines that overlap held-out items")
    ap.add_argument("--check", action="store_true",
                    help="check the training items against the held-out ones")
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    args = ap.parse_args()
    if args.write:
        reference.build(args.cache, corpora={c: None for c in HELD_OUT})
        words, _ = held_out_readings(args.cache)
        lines, counts = generate(words)
        write_corpus(OUT, GENERATED_HEADER, lines)
        every = sorted(symbols.enumerate_steady_keys())
        thin = [k for k in every if counts[("S", k)] < TARGET]
        print("%d lines; steady keys below %d: %d of %d; transition keys %d"
              % (len(lines), TARGET, len(thin), len(every),
                 sum(1 for k in counts if k[0] == "T")))
    if args.write_pairs:
        reference.build(args.cache, corpora={c: None for c in HELD_OUT})
        words, _ = held_out_readings(args.cache)
        lines = generate_pairs(words)
        write_corpus(PAIRS_OUT, PAIRS_HEADER, lines)
        # Which phrases the reference makes is known only once it has read
        # the words: pairs with a word that overlaps a held-out item go.
        reference.build(args.cache)
        drop = {text for name, text, _ in overlaps(args.cache, ("pairs",))}
        kept = [ln for ln in lines
                if not drop & set(ln.split(":", 1)[1].split())]
        write_corpus(PAIRS_OUT, PAIRS_HEADER, kept)
        print("%d pairs, %d dropped" % (len(kept), len(lines) - len(kept)))
    if args.write_check_pairs:
        print("%d check pairs, %d dropped" % write_check_pairs(args.cache))
    if args.prune:
        reference.build(args.cache)
        drop = {text for name, text, _ in overlaps(args.cache)
                if name.startswith("generated-")}
        with open(OUT, encoding="utf-8") as f:
            lines = f.readlines()
        kept = [ln for ln in lines if ln.strip() not in drop]
        with open(OUT, "w", encoding="utf-8") as f:
            f.writelines(kept)
        print("dropped %d of %d lines" % (len(lines) - len(kept), len(lines)))
    if args.check:
        reference.build(args.cache)
        bad = overlaps(args.cache)
        for name, text, why in bad:
            print("%s %s: %s" % (name, text, "; ".join(why)))
        print("%d training items overlap the held-out ones and are left out"
              % len(bad))
        used = training_set.load_training(args.cache)
        print("%d training items used" % len(used))
        generated = [b for b in bad
                     if b[0].startswith(("generated-", "pairs-"))]
        # The check words must be new to the fits and to the evaluation.
        check = [(name, text, why) for against in (HELD_OUT, reference.TRAINING)
                 for name, text, why in overlaps(args.cache, CHECKS, against)]
        for name, text, why in check:
            print("%s %s: %s" % (name, text, "; ".join(why)))
        print("%d check words, %d overlap a training or held-out item"
              % (sum(len(reference.read_corpus(c)) for c in CHECKS), len(check)))
        sys.exit(1 if generated or check else 0)


if __name__ == "__main__":
    main()
